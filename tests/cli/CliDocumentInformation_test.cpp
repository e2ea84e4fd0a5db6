// The document information of a small file, run through the program as a user runs
// it: show decodes every form of text in the table and in JSON, --dry-run writes
// nothing, and remove without --all names what it left.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "helpers/OnePagePdf.h"
#include "helpers/TinyPdf.h"
#include "support/Json.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::RunTool;
using testing::TempDir;

// A page whose information has a UTF-16BE title, a PDFDocEncoding author and a key of
// the author's own.
std::string InformationPdf() {
  test::TinyPdf pdf;
  test::AddOnePage(pdf);
  // The title is hexadecimal UTF-16BE behind the mark FEFF: 00EB is ë, 03A9 is Ω, and 5831 544A
  // are the last two characters. The author has no such mark, so its octal escapes are single
  // PDFDocEncoding bytes: \351 is é and \374 is ü.
  pdf.Object(4,
             "<< /Title <FEFF005A006F00EB002003A900205831544A> /Author (Jos\\351 M\\374ller) "
             "/Company (ACME) >>");
  return pdf.Finish(pdf.Table("/Root 1 0 R /Info 4 0 R"));
}

// The same title in UTF-8, as the program must print it: 00EB becomes C3 AB, and 5831 becomes E5
// A0 B1.
const char kTitle[] = "Zo\xC3\xAB \xCE\xA9 \xE5\xA0\xB1\xE5\x91\x8A";
const char kAuthor[] = "Jos\xC3\xA9 M\xC3\xBCller";

class CliDocumentInformationTest : public ::testing::Test {
 protected:
  // Each test gets its own fixture and so a fresh info.pdf, which lets a test rewrite the file in
  // place.
  void SetUp() override {
    ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
    path_ = dir_.Write("info.pdf", InformationPdf()).string();
  }
  TempDir dir_;
  std::string path_;
};

TEST_F(CliDocumentInformationTest, ShowDecodesTheInformation) {
  const std::string text = RunTool({OSTRINEL_CLI_PROGRAM, "show", path_}).out;
  // Values line up two blanks after the longest key, Company, so Title is followed by four blanks
  // and Author by three.
  EXPECT_NE(text.find(std::string("\nDocument information\nTitle    ") + kTitle + "\nAuthor   " +
                      kAuthor + "\nCompany  ACME\n"),
            std::string::npos)
      << text;

  const std::optional<testing::JsonValue> json =
      testing::ParseJson(RunTool({OSTRINEL_CLI_PROGRAM, "show", "--json", path_}).out);
  ASSERT_TRUE(json);
  ASSERT_EQ(json->items.size(), 1u);
  const testing::JsonValue* info = json->items[0].Find("info");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Find("Title")->text, kTitle);
  EXPECT_EQ(info->Find("Author")->text, kAuthor);
  EXPECT_EQ(info->Find("Company")->text, "ACME");
  const testing::JsonValue* findings = json->items[0].Find("findings");
  ASSERT_NE(findings, nullptr);
  // One finding for each entry, in the dictionary's order, so index 1 is the author.
  ASSERT_EQ(findings->items.size(), 3u);
  EXPECT_EQ(findings->items[1].Find("kind")->text, "info");
  EXPECT_EQ(findings->items[1].Find("detail")->text, std::string("Author: ") + kAuthor);
}

TEST_F(CliDocumentInformationTest, DryRunAndTheNoteOfWhatWasLeft) {
  const std::string source = testing::ReadFile(path_);
  const testing::ToolResult dry = RunTool({OSTRINEL_CLI_PROGRAM, "remove", "--dry-run", path_});
  EXPECT_EQ(dry.exit_code, 0);
  EXPECT_NE(dry.out.find("Would leave:\n  info  trailer /Info  Title: "), std::string::npos)
      << dry.out;
  // Compared inside EXPECT_TRUE so that a failure doesn't print the whole PDF.
  EXPECT_TRUE(testing::ReadFile(path_) == source);

  // Without -o the file is rewritten in place, so the --all run below starts from this result,
  // which must still hold the information.
  const testing::ToolResult plain = RunTool({OSTRINEL_CLI_PROGRAM, "remove", path_});
  EXPECT_EQ(plain.exit_code, 0);
  // All of stderr is compared, so an extra warning fails too.
  EXPECT_EQ(plain.err, path_ + ": Clear Metadata Information Finished!\n" + path_ +
                           ": left: document information (Title, Author, Company); use --all to "
                           "remove them\n");

  const testing::ToolResult all = RunTool({OSTRINEL_CLI_PROGRAM, "remove", "--all", path_});
  EXPECT_EQ(all.err, path_ + ": Clear Metadata Information Finished!\n");
  const std::string cleaned = testing::ReadFile(path_);
  // The raw bytes are searched, so an old copy left behind unreferenced would also be found.
  EXPECT_EQ(cleaned.find("/Info"), std::string::npos);
  EXPECT_EQ(cleaned.find("ACME"), std::string::npos);
}

}  // namespace
}  // namespace ostrinel
