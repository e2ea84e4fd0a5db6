#pragma once

// The frame of an end-to-end test of the command line over the shared corpus:
// the corpus files, a folder of the test's own, and the program's caches sent
// there. Without the corpus, or without one of the judges the test names, the
// test skips with one line.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/Corpus.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel::testing {

class CorpusCliTest : public ::testing::Test {
 protected:
  explicit CorpusCliTest(std::vector<std::string> judges) : judges_(std::move(judges)) {}

  void SetUp() override {
    corpus_ = LoadCorpus();
    if (corpus_.empty()) GTEST_SKIP() << "no corpus at " << CorpusDir();
    for (const std::string& judge : judges_) {
      if (!HaveTool(judge)) GTEST_SKIP() << judge << " is not installed";
    }
    ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  }

  // The corpus file of that file name; empty when there is none.
  std::string CorpusPath(const std::string& name) const {
    for (const CorpusFile& file : corpus_) {
      if (std::filesystem::path(file.path).filename() == name) return file.path;
    }
    return {};
  }

  std::vector<CorpusFile> corpus_;
  TempDir dir_;

 private:
  std::vector<std::string> judges_;
};

}  // namespace ostrinel::testing
