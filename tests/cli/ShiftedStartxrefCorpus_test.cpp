// Real files whose startxref points a few bytes off the cross-reference
// data, as damaged copies have it: `ostrinel remove -o` on each writes a file
// that qpdf checks without a warning, with the pages and the text of the
// undamaged file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/Corpus.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::CorpusFile;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;

// A sample keeps the sweep short: this many files of each kind of
// cross-reference data (table, stream, hybrid, ...), each shifted 11 ways.
constexpr int kFilesPerKind = 3;
// Larger files add time, not kinds of damage.
constexpr uintmax_t kMaxSampleSize = 100'000;
constexpr int kMaxShift = 5;

// Files qpdf checks clean and that need no password, the first few of each
// kind of cross-reference data in manifest order.
std::vector<CorpusFile> Sample() {
  std::map<std::string, int> perKind;
  std::vector<CorpusFile> sample;
  for (CorpusFile& file : testing::LoadCorpus()) {
    if (file.Field("qpdf_check") != "ok" || file.Field("encryption") != "no") continue;
    if (std::filesystem::file_size(file.path) > kMaxSampleSize) continue;
    if (perKind[file.Field("xref_kind")]++ < kFilesPerKind) sample.push_back(std::move(file));
  }
  return sample;
}

// The file with the number after its last "startxref" moved by shift; empty
// when it has none.
std::string ShiftStartxref(const std::string& file, int shift) {
  size_t keyword = file.rfind("startxref");
  if (keyword == std::string::npos) return std::string();
  size_t digits = file.find_first_of("0123456789", keyword);
  if (digits == std::string::npos) return std::string();
  size_t end = file.find_first_not_of("0123456789", digits);
  long long offset = std::stoll(file.substr(digits, end - digits)) + shift;
  return file.substr(0, digits) + std::to_string(offset) + file.substr(end);
}

std::string PdfText(const std::string& path) {
  return RunTool({"pdftotext", "-q", path, "-"}).out;
}

TEST(ShiftedStartxrefCorpusTest, RemoveWritesCheckedFilesWithTheSourcePagesAndText) {
  std::vector<CorpusFile> sample = Sample();
  if (sample.empty()) GTEST_SKIP() << "no corpus at " << testing::CorpusDir();
  for (const char* judge : {"qpdf", "pdfinfo", "pdftotext"}) {
    if (!testing::HaveTool(judge)) GTEST_SKIP() << judge << " is not installed";
  }
  TempDir dir;
  ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  int written = 0;
  for (const CorpusFile& file : sample) {
    const std::string source = ReadFile(file.path);
    const std::string pages = testing::PageCount(file.path);
    const std::string text = PdfText(file.path);
    for (int shift = -kMaxShift; shift <= kMaxShift; ++shift) {
      std::string label = file.path + " shifted by " + std::to_string(shift);
      const std::string damaged = ShiftStartxref(source, shift);
      ASSERT_FALSE(damaged.empty()) << label;
      const std::filesystem::path in = dir / "in.pdf";
      const std::filesystem::path out = dir / "out.pdf";
      std::filesystem::remove(out);
      std::ofstream(in, std::ios::binary) << damaged;
      // A signed file of the sample is cleaned too (without the option it is refused).
      testing::ToolResult remove = RunTool({OSTRINEL_CLI_PROGRAM, "remove", "--break-signatures",
                                            "-o", out.string(), in.string()});
      ASSERT_EQ(remove.exit_code, 0) << label << ": " << remove.err;
      ++written;
      testing::ToolResult check = RunTool({"qpdf", "--check", out.string()});
      EXPECT_EQ(check.exit_code, testing::kQpdfOk) << label << "\n" << check.out << check.err;
      EXPECT_EQ(check.out.find("WARNING"), std::string::npos) << label << "\n" << check.out;
      EXPECT_EQ(testing::PageCount(out.string()), pages) << label;
      EXPECT_EQ(PdfText(out.string()), text) << label;
    }
  }
  RecordProperty("written", written);
  EXPECT_GT(written, 0);
}

}  // namespace
}  // namespace ostrinel
