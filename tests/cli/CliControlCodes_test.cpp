// Terminal control codes that a file carries, in its name, its document information
// and its XMP packet, run through the program as a user runs it: the text output of
// show, show --xml, the dry run and a remove, and its messages, hold no raw control
// and show each as a visible escape; JSON gives the exact values back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Utf8.h"
#include "helpers/HexBytes.h"
#include "helpers/OnePagePdf.h"
#include "helpers/TinyPdf.h"
#include "support/Json.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::RunTool;
using testing::TempDir;

// The title: clear the screen, set the clipboard (OSC 52), a one-character CSI
// (U+009B) and a tab, a line feed and DEL of its own.
const std::string kTitle = "\x1b[2J\x1b]52;c;ZXZpbA==\x07\u009b31m\t\n\x7f";
const std::string kShownTitle = "\\x1b[2J\\x1b]52;c;ZXZpbA==\\x07\\u009b31m\\x09\\x0a\\x7f";
// XML holds no C0 control, so the packet's title uses the C1 forms: CSI 2J clears the
// screen, OSC 52 ... ST sets the clipboard; and DEL.
const std::string kXmpTitle = "\u009b2J\u009d52;c;ZXZpbA==\u009c\x7f";
const std::string kShownXmpTitle = "\\u009b2J\\u009d52;c;ZXZpbA==\\u009c\\x7f";
// A file name that clears the screen, and one that sets the window title.
const std::string kName = "\x1b[2Jnamed.pdf";
const std::string kBadName = "\x1b]0;T\abad.pdf";

// One page; /Info has kTitle as /Title (a UTF-8 text string: in UTF-16, ESC would mark
// a language) and a key with ESC in its name; the packet has kXmpTitle as dc:title.
std::string ControlCodesPdf() {
  const std::string packet =
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
      "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
      "xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:title><rdf:Alt><rdf:li "
      "xml:lang='x-default'>" +
      kXmpTitle.substr(0, kXmpTitle.size() - 1) +
      "&#x7f;</rdf:li></rdf:Alt></dc:title></rdf:Description></rdf:RDF></x:xmpmeta>";
  test::TinyPdf pdf;
  test::AddOnePage(pdf, "/Metadata 4 0 R");
  pdf.Stream(4, "/Type /Metadata /Subtype /XML", packet);
  pdf.Object(5, "<< /Title <" + test::ToHex("\xEF\xBB\xBF" + kTitle) + "> /Ke#1By (v) >>");
  return pdf.Finish(pdf.Table("/Root 1 0 R /Info 5 0 R"));
}

// The first raw control in text, as the offset where it is and what it is; empty when
// there is none. Line feeds are the program's layout; everything else counts: C0, DEL,
// C1 in UTF-8 and bytes that are not UTF-8 (a raw 0x9B is a CSI to some terminals).
std::string RawControl(const std::string& text) {
  if (!IsValidUtf8(text)) return "text that is not UTF-8";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool c1 =
        byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F || c1) {
      return "byte " + std::to_string(byte) + " at " + std::to_string(i);
    }
  }
  return std::string();
}

class CliControlCodesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
    path_ = dir_.Write(kName, ControlCodesPdf()).string();
    bad_ = dir_.Write(kBadName, "not a PDF").string();
  }
  // path as the program shows it: the ESC and BEL of the names escaped.
  static std::string Shown(const std::string& path) {
    std::string shown;
    for (char c : path) shown += c == '\x1b' ? "\\x1b" : c == '\x07' ? "\\x07" : std::string(1, c);
    return shown;
  }
  TempDir dir_;
  std::string path_;
  std::string bad_;
};

TEST_F(CliControlCodesTest, TextOutputShowsEveryControlAsAnEscape) {
  const std::string copy = (dir_ / ("copy" + kName)).string();
  std::filesystem::copy_file(path_, copy);
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> out;  // each is in standard output
    std::vector<std::string> err;  // each is in standard error
  } cases[] = {
      {{"show", path_, bad_},
       {Shown(path_) + ":\n", "\ndc:title          " + kShownXmpTitle + "\n",
        "\nTitle    " + kShownTitle + "\nKe\\x1by  v\n"},
       {Shown(bad_) + ": Can't get metadata information! " + Shown(bad_) + ": not a PDF file\n"}},
      {{"show", "--xml", path_},
       {"<rdf:li xml:lang='x-default'>" + kShownXmpTitle.substr(0, kShownXmpTitle.size() - 4) +
        "&#x7f;</rdf:li>"},
       {}},
      {{"remove", "--dry-run", path_, bad_},
       {Shown(path_) + ":\nWould remove:\n",
        "\nWould leave:\n  info  trailer /Info  Title: " + kShownTitle + "\n",
        "\n  info  trailer /Info  Ke\\x1by: v\n"},
       {Shown(bad_) + ": Can't get metadata information! " + Shown(bad_) + ": not a PDF file\n"}},
      {{"remove", copy},
       {},
       {Shown(copy) + ": Clear Metadata Information Finished!\n",
        Shown(copy) + ": left: document information (Title, Ke\\x1by)"}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::vector<std::string> argv = {OSTRINEL_CLI_PROGRAM};
    argv.insert(argv.end(), cases[i].args.begin(), cases[i].args.end());
    const testing::ToolResult run = RunTool(argv);
    EXPECT_EQ(RawControl(run.out), "") << "case " << i << ": " << run.out;
    EXPECT_EQ(RawControl(run.err), "") << "case " << i << ": " << run.err;
    for (const std::string& part : cases[i].out) {
      EXPECT_NE(run.out.find(part), std::string::npos) << "case " << i << ": " << run.out;
    }
    for (const std::string& part : cases[i].err) {
      EXPECT_NE(run.err.find(part), std::string::npos) << "case " << i << ": " << run.err;
    }
  }
}

// JSON escapes the controls its own way and gives every value back exactly.
TEST_F(CliControlCodesTest, JsonHoldsNoRawControlAndGivesTheValuesBack) {
  for (const char* format : {"--json", "--jsonl"}) {
    const testing::ToolResult run = RunTool({OSTRINEL_CLI_PROGRAM, "show", format, path_, bad_});
    EXPECT_EQ(RawControl(run.out), "") << format << ": " << run.out;
    EXPECT_EQ(RawControl(run.err), "") << format << ": " << run.err;
    std::string array = run.out;
    if (std::string(format) == "--jsonl") {  // lines, in the order the files finished
      array = "[" + run.out.substr(0, run.out.size() - 1) + "]";
      std::replace(array.begin(), array.end(), '\n', ',');
    }
    const std::optional<testing::JsonValue> json = testing::ParseJson(array);
    ASSERT_TRUE(json) << format << ": " << run.out;
    std::vector<std::string> files;
    for (const testing::JsonValue& entry : json->items) files.push_back(entry.Find("file")->text);
    std::vector<std::string> given = {path_, bad_};
    std::sort(files.begin(), files.end());
    std::sort(given.begin(), given.end());
    EXPECT_EQ(files, given) << format;
    const auto named = std::find_if(json->items.begin(), json->items.end(), [&](const auto& entry) {
      return entry.Find("file")->text == path_;
    });
    ASSERT_NE(named, json->items.end()) << format;
    const testing::JsonValue& entry = *named;
    ASSERT_NE(entry.Find("info"), nullptr) << format;
    ASSERT_NE(entry.Find("info")->Find("Title"), nullptr) << format;
    EXPECT_EQ(entry.Find("info")->Find("Title")->text, kTitle) << format;
    ASSERT_NE(entry.Find("summary")->Find("dc:title"), nullptr) << format;
    EXPECT_EQ(entry.Find("summary")->Find("dc:title")->text, kXmpTitle) << format;
  }
}

}  // namespace
}  // namespace ostrinel
