// What `ostrinel remove` does to the file it replaces beyond its content: the
// file's other names (hard links) keep the old content, and the user is told;
// extended attributes (a browser's download address) do not survive the
// rewrite, over the source or over an existing output file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/xattr.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "helpers/OnePagePdf.h"
#include "helpers/TinyPdf.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;

constexpr char kPacket[] =
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
    "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
    "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' pdf:Producer='Secret Producer'/>"
    "</rdf:RDF></x:xmpmeta>";
constexpr char kOriginUrl[] = "user.xdg.origin.url";

// One page and an XMP packet naming its producer.
std::string PdfWithPacket() {
  test::TinyPdf pdf;
  test::AddOnePage(pdf, "/Metadata 4 0 R");
  pdf.Stream(4, "/Type /Metadata /Subtype /XML", kPacket);
  return pdf.Finish(pdf.Table("/Root 1 0 R"));
}

// The names of the file's extended attributes.
std::vector<std::string> AttributeNames(const std::filesystem::path& path) {
  char names[4096];
  ssize_t size = ::listxattr(path.c_str(), names, sizeof names);
  std::vector<std::string> list;
  for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(list.back().size()) + 1) {
    list.emplace_back(names + at);
  }
  return list;
}

class CliReplacedFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1); }

  testing::ToolResult Remove(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {OSTRINEL_CLI_PROGRAM, "remove"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunTool(argv);
  }

  TempDir dir_;
};

TEST_F(CliReplacedFileTest, OtherNamesKeepTheOldContentAndAreReported) {
  const std::string source = PdfWithPacket();
  const std::filesystem::path a = dir_.Write("a.pdf", source);
  const std::filesystem::path b = dir_ / "b.pdf";
  std::filesystem::create_hard_link(a, b);

  testing::ToolResult result = Remove({a.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, a.string() + ": Clear Metadata Information Finished!\n" + a.string() +
                            ": The file has other names (hard links); they still hold the old "
                            "content with its metadata.\n");
  EXPECT_EQ(ReadFile(a).find("Secret Producer"), std::string::npos);
  EXPECT_EQ(ReadFile(b), source);

  // Now a has one name: nothing to note.
  result = Remove({a.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err.find("other names"), std::string::npos) << result.err;
}

TEST_F(CliReplacedFileTest, ExtendedAttributesAreDropped) {
  const std::filesystem::path source = dir_.Write("download.pdf", PdfWithPacket());
  const std::filesystem::path output = dir_.Write("existing.pdf", "old output");
  const std::string url = "https://example.org/download.pdf";
  for (const std::filesystem::path& path : {source, output}) {
    if (::setxattr(path.c_str(), kOriginUrl, url.data(), url.size(), 0) != 0) {
      GTEST_SKIP() << "no user extended attributes here (errno " << errno << ")";
    }
  }

  testing::ToolResult result = Remove({"-o", output.string(), source.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(AttributeNames(output), std::vector<std::string>{});
  EXPECT_EQ(AttributeNames(source), std::vector<std::string>{kOriginUrl});

  result = Remove({source.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(AttributeNames(source), std::vector<std::string>{});
}

}  // namespace
}  // namespace ostrinel
