// The `ostrinel` program over a file whose newest revision was cut short, as
// a download that stopped leaves it: an original and an incremental update
// that changes the page text and the /Info Author, cut at several points of
// the update's tail. A cut file must be read with the newest definition of
// each object and say that it was repaired; a file that only lost its final
// "%%EOF", or has bytes without objects after it, is read as it is, without
// the note. qpdf (reading the whole file) tells the newest Author, and the
// written file must pass qpdf --check and hold the newest page text
// (pdftotext). A linearized copy made by qpdf must not pass for a cut file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "helpers/TinyPdf.h"
#include "support/Json.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::RunTool;
using testing::ToolResult;

// An original of one page and an update that gives the page new text and
// the /Info dictionary a new Author, with the places of the update's tail.
struct TUpdatedFile {
  std::string whole;
  size_t objectsEnd = 0;  // the end of the update's objects
  size_t table = 0;       // its "xref", or its stream's object header
  size_t startXRef = 0;   // its "startxref"
  size_t eof = 0;         // its "%%EOF"
};

std::string PageText(const std::string& text) {
  return "BT /F1 12 Tf 20 100 Td (" + text + ") Tj ET";
}

// The update's cross-reference data as a stream object 7 of the entries of
// objects 4, 6 and 7; gives its offset.
int64_t UpdateStream(test::TinyPdf& pdf, int64_t prev) {
  const auto self = static_cast<int64_t>(pdf.data.size());
  std::string entries;
  for (int64_t offset : {pdf.offsets.at(4), pdf.offsets.at(6), self}) {
    entries += test::StreamEntry({{1, 1}, {static_cast<uint64_t>(offset), 4}, {0, 2}});
  }
  return pdf.XRefStream(7,
                        "/Size 8 /Root 1 0 R /Info 6 0 R /W [1 4 2] /Index [4 1 6 2] /Prev " +
                            std::to_string(prev),
                        entries);
}

TUpdatedFile MakeUpdatedFile(bool streamSection) {
  test::TinyPdf pdf;
  pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Object(3,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
             "/Resources << /Font << /F1 5 0 R >> >> >>");
  pdf.Stream(4, "", PageText("Old page text"));
  pdf.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.Object(6, "<< /Author (Old Author) >>");
  const int64_t original = pdf.Table("/Root 1 0 R /Info 6 0 R");
  pdf.data = pdf.Finish(original);
  pdf.Stream(4, "", PageText("New page text"));
  pdf.Object(6, "<< /Author (New Author) >>");
  TUpdatedFile file;
  file.objectsEnd = pdf.data.size();
  file.table = static_cast<size_t>(
      streamSection ? UpdateStream(pdf, original)
                    : pdf.Table("/Root 1 0 R /Info 6 0 R /Prev " + std::to_string(original)));
  file.startXRef = pdf.data.size();
  file.whole = pdf.Finish(static_cast<int64_t>(file.table));
  file.eof = file.whole.rfind("%%EOF");
  return file;
}

// The Author that `show --json` reports; empty when there is none.
std::string ShownAuthor(const std::string& json) {
  std::optional<testing::JsonValue> array = testing::ParseJson(json);
  if (!array || array->items.size() != 1) return {};
  const testing::JsonValue* info = array->items.front().Find("info");
  const testing::JsonValue* author = info != nullptr ? info->Find("Author") : nullptr;
  return author != nullptr ? author->text : std::string();
}

class CliCutShortFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* judge : {"qpdf", "pdftotext"}) {
      if (!testing::HaveTool(judge)) GTEST_SKIP() << judge << " is not installed";
    }
    ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  }

  testing::TempDir dir_;
};

TEST_F(CliCutShortFileTest, TheNewestObjectsAreReadAndWritten) {
  const TUpdatedFile file = MakeUpdatedFile(false);
  const TUpdatedFile streamed = MakeUpdatedFile(true);
  const std::string whole = dir_.Write("whole.pdf", file.whole).string();
  // The judges' view of the newest revision, from the whole file.
  const std::string newestInfo = RunTool({"qpdf", "--show-object=6", whole}).out;
  const std::string newestText = RunTool({"pdftotext", whole, "-"}).out;
  ASSERT_NE(newestText.find("New page text"), std::string::npos) << newestText;
  // A linearized copy: a first-page table at the front, the main one at the end.
  const std::string linearized = (dir_ / "linearized.pdf").string();
  ASSERT_EQ(RunTool({"qpdf", "--linearize", whole, linearized}).exit_code, testing::kQpdfOk);
  struct Case {
    const char* label;
    std::string bytes;
    bool repaired;
  };
  const Case cases[] = {
      {"cut after the new objects", file.whole.substr(0, file.objectsEnd), true},
      {"cut in the middle of the table", file.whole.substr(0, file.table + 30), true},
      {"cut before startxref", file.whole.substr(0, file.startXRef), true},
      {"cut after the startxref keyword", file.whole.substr(0, file.startXRef + 10), true},
      {"cut in the data of the cross-reference stream",
       streamed.whole.substr(0, streamed.whole.find("\nstream\n", streamed.table) + 18), true},
      {"only %%EOF missing", file.whole.substr(0, file.eof), false},
      {"cross-reference stream, only %%EOF missing", streamed.whole.substr(0, streamed.eof),
       false},
      {"whole", file.whole, false},
      {"bytes without objects after %%EOF", file.whole + "garbage 12 x\r\n", false},
      {"linearized", testing::ReadFile(linearized), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string label = "row " + std::to_string(i) + " (" + cases[i].label + ")";
    const std::string input = dir_.Write("cut.pdf", cases[i].bytes).string();
    const std::string note = input + ": repaired: ";
    const ToolResult shown = RunTool({OSTRINEL_CLI_PROGRAM, "show", "--json", input});
    const std::string author = ShownAuthor(shown.out);
    EXPECT_FALSE(author.empty()) << label << ": " << shown.out;
    EXPECT_NE(newestInfo.find("(" + author + ")"), std::string::npos) << label << ": " << author;
    EXPECT_EQ(shown.err.find(note) != std::string::npos, cases[i].repaired)
        << label << ": " << shown.err;

    const std::string out = (dir_ / ("out" + std::to_string(i) + ".pdf")).string();
    const ToolResult removed = RunTool({OSTRINEL_CLI_PROGRAM, "remove", "-o", out, input});
    ASSERT_EQ(removed.exit_code, 0) << label << ": " << removed.err;
    EXPECT_EQ(removed.err.find(note) != std::string::npos, cases[i].repaired)
        << label << ": " << removed.err;
    const ToolResult checked = RunTool({"qpdf", "--check", out});
    EXPECT_EQ(checked.exit_code, testing::kQpdfOk) << label << ": " << checked.out << checked.err;
    EXPECT_EQ(RunTool({"pdftotext", out, "-"}).out, newestText) << label;
  }
}

}  // namespace
}  // namespace ostrinel
