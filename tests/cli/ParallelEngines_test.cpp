// Several engines at work at once, each on a worker thread of its own, must give
// exactly what one engine gives: the same entries for `show`, the same outcome and
// the same metadata left for `remove`. Built with the tsan preset, this is the check
// that engine instances share no mutable state (parsing, decryption, the random IVs
// of AES, the writer, libxml2 behind the summary).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"
#include "EngineAdapter.h"
#include "support/Corpus.h"
#include "support/Json.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::TempDir;

namespace fs = std::filesystem;

// Real files of many kinds keep the threads busy without making a TSan run long.
constexpr std::size_t kCorpusFiles = 24;
constexpr std::uintmax_t kMaxCorpusFileBytes = 200 * 1024;
constexpr int kSampleCopies = 6;

class ParallelEnginesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "in/sample");
    for (int i = 0; i < kSampleCopies; ++i) {
      fs::copy_file(OSTRINEL_SAMPLE_PDF, dir_ / ("in/sample/" + std::to_string(i) + ".pdf"));
    }
    dir_.Write("in/broken.pdf", "%PDF-1.4\nnot really\n");
    // Encrypted files first: their saves draw random IVs and digest keys.
    std::vector<testing::CorpusFile> corpus = testing::LoadCorpus();
    std::stable_partition(corpus.begin(), corpus.end(),
                          [](const auto& file) { return file.Field("encryption") != "no"; });
    fs::create_directories(dir_ / "in/corpus");
    std::size_t taken = 0;
    for (const testing::CorpusFile& file : corpus) {
      if (taken == kCorpusFiles || fs::file_size(file.path) > kMaxCorpusFileBytes) continue;
      fs::copy_file(file.path, dir_ / "in/corpus" / fs::path(file.path).filename());
      ++taken;
    }
    if (taken == 0) std::cout << "no corpus: the sample's copies only\n";
  }

  // Runs the command line as the program does, with a real engine per worker.
  std::string Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const auto make_engine = [] { return std::make_unique<EngineAdapter>(); };
    RunCli(args, {out, err, make_engine, (dir_ / "cache").string(), false, nullptr, nullptr});
    return out.str();
  }

  // Each line of --jsonl output by the file's place below folder.
  static std::map<std::string, testing::JsonValue> ByFile(const std::string& out,
                                                          const fs::path& folder) {
    std::map<std::string, testing::JsonValue> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      std::optional<testing::JsonValue> value = testing::ParseJson(line);
      if (!value || value->Find("file") == nullptr) {
        ADD_FAILURE() << "not an entry: " << line;
        continue;
      }
      const std::string file = value->Find("file")->text;
      lines[fs::path(file).lexically_relative(folder).string()] = std::move(*value);
    }
    return lines;
  }

  static std::string Text(const testing::JsonValue* value) {
    return value == nullptr ? "(none)" : value->text;
  }

  TempDir dir_;
};

TEST_F(ParallelEnginesTest, ShowGivesWhatOneEngineGives) {
  const fs::path in = dir_ / "in";
  const auto one = ByFile(Run({"show", "-r", "--jsonl", "-j", "1", in.string()}), in);
  const auto four = ByFile(Run({"show", "-r", "--jsonl", "-j", "4", in.string()}), in);
  ASSERT_EQ(one.size(), four.size());
  EXPECT_GE(one.size(), static_cast<std::size_t>(kSampleCopies + 1));
  for (const auto& [file, entry] : one) {
    const auto found = four.find(file);
    ASSERT_NE(found, four.end()) << file;
    EXPECT_EQ(Text(entry.Find("status")), Text(found->second.Find("status"))) << file;
    EXPECT_EQ(Text(entry.Find("packet")), Text(found->second.Find("packet"))) << file;
  }
  EXPECT_EQ(Text(one.at("broken.pdf").Find("status")), "unreadable");
  EXPECT_EQ(Text(one.at("sample/0.pdf").Find("status")), "ok");
}

// The files written differ (each save stamps the time, AES draws fresh IVs), so the
// outcome and what a show then finds are compared.
TEST_F(ParallelEnginesTest, RemoveGivesWhatOneEngineGives) {
  const fs::path in = dir_ / "in", one = dir_ / "one", four = dir_ / "four";
  const auto removed_one = ByFile(
      Run({"remove", "-r", "--jsonl", "-j1", "--output-dir", one.string(), in.string()}), in);
  const auto removed_four = ByFile(
      Run({"remove", "-r", "--jsonl", "-j4", "--output-dir", four.string(), in.string()}), in);
  const auto shown_one = ByFile(Run({"show", "-r", "--jsonl", "-j4", one.string()}), one);
  const auto shown_four = ByFile(Run({"show", "-r", "--jsonl", "-j4", four.string()}), four);
  ASSERT_EQ(removed_one.size(), removed_four.size());
  ASSERT_EQ(shown_one.size(), shown_four.size());
  for (const auto& [file, entry] : removed_one) {
    EXPECT_EQ(Text(entry.Find("status")), Text(removed_four.at(file).Find("status"))) << file;
    if (Text(entry.Find("status")) != "ok") continue;
    ASSERT_TRUE(shown_four.contains(file)) << file;
    EXPECT_EQ(Text(shown_one.at(file).Find("packet")), Text(shown_four.at(file).Find("packet")))
        << file;
  }
  EXPECT_EQ(Text(shown_four.at("sample/3.pdf").Find("packet")), "<none-metadata/>");
}

}  // namespace
}  // namespace ostrinel
