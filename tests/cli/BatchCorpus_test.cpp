// The program over a tree of about 300 real PDFs in nested folders with a few
// broken files, as a user cleans a folder before publishing it:
// `remove -r --output-dir OUT IN` writes every good file to its place below OUT,
// leaves IN byte for byte as it was, names the broken files and exits 1. The same
// tree through GNU parallel's --sshloginfile (the local machine only) gives one JSON
// line per file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/Corpus.h"
#include "support/Json.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "support/WrittenFileJudge.h"

namespace ostrinel {
namespace {

namespace fs = std::filesystem;

using testing::RunTool;
using testing::TempDir;

// Files copied a second time, deeper down, to bring the tree to about 300.
constexpr std::size_t kSecondCopies = 46;

// The broken files of the tree: no PDF the engine can load.
const std::map<std::string, std::string> kBroken = {
    {"broken/empty.pdf", ""},
    {"broken/text.PDF", "This is a letter, not a PDF.\n"},
    {"broken/deeper/header-only.pdf", "%PDF-1.7\n%%EOF\n"},
};

// A file that must come out clean: qpdf finds nothing wrong with it and, when it is
// encrypted, the engine knows the handler (RC4 or AES-128 with the empty user
// password). Of the others, each is either cleaned or named, never both.
bool MustBeCleaned(const testing::CorpusFile& file) {
  const std::string& encryption = file.Field("encryption");
  const bool opens = encryption == "no" ||
                     (file.Field("user_password") == "empty" && !encryption.starts_with("V5") &&
                      encryption.find("PubSec") == std::string::npos);
  return file.Field("qpdf_check") == "ok" && opens;
}

// Every file below folder, by its relative name, with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files[entry.path().lexically_relative(folder).string()] = testing::ReadFile(entry.path());
    }
  }
  return files;
}

class BatchCorpusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<testing::CorpusFile> corpus = testing::LoadCorpus();
    if (corpus.empty()) GTEST_SKIP() << "no corpus at " << testing::CorpusDir();
    for (std::size_t i = 0; i < corpus.size(); ++i) {
      const std::string name = fs::path(corpus[i].path).filename().string();
      // Folders by source, then spread over parts, some a level deeper.
      const std::string source = name.substr(0, name.find("__"));
      const std::string folder =
          source + "/part" + std::to_string(i % 3) + (i % 5 == 0 ? "/deep" : "");
      Add(folder + "/" + name, corpus[i]);
      if (i < kSecondCopies) Add("copies/again/" + name, corpus[i]);
    }
    for (const auto& [name, bytes] : kBroken) Write(name, bytes);
    // Not PDFs by name: a walk passes them by.
    Write("notes.txt", "x");
    Write("pdfjs/part1/old.pdf.bak", testing::ReadFile(corpus[0].path));
  }

  void Add(const std::string& name, const testing::CorpusFile& file) {
    Write(name, testing::ReadFile(file.path));
    must_clean_[name] = MustBeCleaned(file);
  }

  void Write(const std::string& name, const std::string& bytes) {
    fs::create_directories((in_ / name).parent_path());
    dir_.Write("in/" + name, bytes);
  }

  TempDir dir_;
  const fs::path in_ = dir_ / "in";
  std::map<std::string, bool> must_clean_;  // every PDF of the tree but the broken ones
};

TEST_F(BatchCorpusTest, RemoveMirrorsTheTreeAndNamesTheBrokenFiles) {
  const std::map<std::string, std::string> before = Snapshot(in_);
  const fs::path out = dir_ / "out";
  const testing::ToolResult run =
      RunTool({OSTRINEL_CLI_PROGRAM, "remove", "--break-signatures", "-r", "--output-dir",
               out.string(), in_.string()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_GE(must_clean_.size(), 250u);
  EXPECT_TRUE(Snapshot(in_) == before) << "the input tree was changed";

  // The message, and the reason (the file's or the system's) when one is known.
  const std::string error = ": Clear Metadata Information Error!";
  for (const auto& [name, bytes] : kBroken) {
    EXPECT_NE(run.err.find((in_ / name).string() + error), std::string::npos) << name;
    EXPECT_FALSE(fs::exists(out / name)) << name;
  }
  std::set<std::string> expected;
  std::size_t good = 0;
  for (const auto& [name, must_clean] : must_clean_) {
    // A file that needs a password is named with that reason instead.
    const bool named =
        run.err.find((in_ / name).string() + error) != std::string::npos ||
        run.err.find((in_ / name).string() + ": This file needs a password!\n") !=
            std::string::npos;
    EXPECT_NE(named, fs::exists(out / name)) << name;
    if (must_clean) {
      EXPECT_FALSE(named) << name;
    }
    if (!named) expected.insert(name);
    good += must_clean;
  }
  EXPECT_GE(good, 150u);
  std::set<std::string> written;
  for (const auto& [name, bytes] : Snapshot(out)) written.insert(name);
  EXPECT_TRUE(written == expected)
      << written.size() << " files written, " << expected.size() << " expected";

  // What was written holds no XMP any more, as qpdf reads it.
  if (!testing::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  for (const std::string& name : written) {
    EXPECT_PRED1(testing::EmptyOrClaimsOnly, testing::CatalogPacket((out / name).string(), ""))
        << name;
  }
}

// The recipe of the README for several machines, on this machine only: ":" in the
// login file is the local computer.
TEST_F(BatchCorpusTest, GnuParallelSpreadsTheSameCommand) {
  if (!testing::HaveTool("parallel")) GTEST_SKIP() << "GNU parallel is not installed";
  const fs::path hosts = dir_.Write("hosts", ":\n");
  const fs::path out = dir_ / "out";
  const testing::ToolResult run =
      RunTool({"sh", "-c",
               "cd \"$1\" && find . -iname '*.pdf' -print0 | parallel -0 -n 40 --will-cite "
               "--sshloginfile \"$2\" \"$3\" remove --break-signatures --jsonl --output-dir \"$4\"",
               "sh", in_.string(), hosts.string(), OSTRINEL_CLI_PROGRAM, out.string()});
  // parallel's status is the number of commands that failed: those with a broken file
  // or one that cannot be decrypted.
  EXPECT_GE(run.exit_code, 1);
  std::map<std::string, std::string> statuses;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    const std::optional<testing::JsonValue> entry = testing::ParseJson(line);
    ASSERT_TRUE(entry && entry->Find("status")) << line.substr(0, 200);
    const std::string name = fs::path(entry->Find("file")->text).lexically_normal().string();
    EXPECT_TRUE(statuses.emplace(name, entry->Find("status")->text).second) << name;
  }
  EXPECT_EQ(statuses.size(), must_clean_.size() + kBroken.size());
  for (const auto& [name, must_clean] : must_clean_) {
    EXPECT_EQ(statuses[name] == "ok", fs::exists(out / name)) << name;
    if (must_clean) {
      EXPECT_EQ(statuses[name], "ok") << name;
    }
  }
  for (const auto& [name, bytes] : kBroken) EXPECT_EQ(statuses[name], "unreadable") << name;
}

}  // namespace
}  // namespace ostrinel
