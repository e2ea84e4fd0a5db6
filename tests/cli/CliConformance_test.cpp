// A PDF/A or PDF/UA file stays one after `ostrinel remove`, with or without
// --all: the packet goes, but the conformance claims (pdfaid:part and
// pdfaid:conformance, pdfuaid:part) are written back, and exiftool reads the
// source's claims in the written file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CorpusCliTest.h"
#include "support/RunTool.h"

namespace ostrinel {
namespace {

using testing::RunTool;

class CliConformanceTest : public testing::CorpusCliTest {
 protected:
  CliConformanceTest() : CorpusCliTest({"exiftool"}) {}
};

// The claims exiftool reads in the file, one "[group] tag : value" a line.
std::string Claims(const std::string& path) {
  return RunTool({"exiftool", "-a", "-G1", "-s", "-XMP-pdfaid:all", "-XMP-pdfuaid:all", path})
      .out;
}

TEST_F(CliConformanceTest, RemoveKeepsTheClaims) {
  const struct {
    const char* file;
    const char* claim;  // what the source claims, for the failure message
  } kFiles[] = {
      {"pdfbox__PDFA3A.pdf", "PDF/A-3a"},
      {"pysamples__crazyones-pdfa.pdf", "PDF/A-1b"},
      {"verapdf__PDF_UA-1__7.1-t09-pass-a.pdf", "PDF/UA-1"},
  };
  const std::vector<std::string> kModes[] = {{"remove"}, {"remove", "--all"}};
  for (size_t i = 0; i < std::size(kFiles); ++i) {
    const std::string source = CorpusPath(kFiles[i].file);
    ASSERT_FALSE(source.empty()) << kFiles[i].file << " is not in the corpus";
    const std::string claims = Claims(source);
    ASSERT_NE(claims.find("Part"), std::string::npos) << kFiles[i].file << ": " << claims;
    for (size_t mode = 0; mode < std::size(kModes); ++mode) {
      const std::string label = "file " + std::to_string(i) + " (" + kFiles[i].claim +
                                "), mode " + std::to_string(mode);
      const std::string out = (dir_ / ("out" + std::to_string(i) + "-" +
                                       std::to_string(mode) + ".pdf"))
                                  .string();
      std::vector<std::string> argv = {OSTRINEL_CLI_PROGRAM};
      argv.insert(argv.end(), kModes[mode].begin(), kModes[mode].end());
      argv.insert(argv.end(), {"-o", out, source});
      const testing::ToolResult run = RunTool(argv);
      ASSERT_EQ(run.exit_code, 0) << label << ": " << run.err;
      EXPECT_EQ(Claims(out), claims) << label;
    }
  }
}

}  // namespace
}  // namespace ostrinel
