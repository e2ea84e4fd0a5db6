// The `ostrinel` program over damaged files, with qpdf and pdftotext as the
// judges: damaged copies of clean corpus files are made here (the
// cross-reference data pointed into an object, shifted, overwritten, cut off,
// linked to garbage, corrupted), and `remove -o` must write a file that qpdf
// checks without a warning, with the page count and the text of the intact
// file. The corpus files with damaged cross-reference data must open.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/Corpus.h"
#include "support/CorpusCliTest.h"
#include "support/Json.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/WrittenFileJudge.h"

namespace ostrinel {
namespace {

using testing::RunTool;
using testing::ToolResult;

// Clean corpus files: two with a classic table, one with a cross-reference
// stream and object streams.
const char* const kTableSources[] = {"pysamples__002-trivial-libre-office-writer.pdf",
                                     "pdfbox__PDFBox.GlobalResourceMergeTest.Doc01.pdf"};
const char* const kStreamSources[] = {"pysamples__pdflatex-4-pages.pdf"};

// The offset named after the last "startxref", or npos.
size_t StartXRef(const std::string& pdf) {
  const size_t keyword = pdf.rfind("startxref");
  if (keyword == std::string::npos) return std::string::npos;
  return std::stoul(pdf.substr(keyword + 9, 24));
}

// The damage done to a copy; empty when it does not apply to pdf.
using Damage = std::function<std::string(const std::string& pdf)>;

std::string StartXRefIntoAnObject(const std::string& pdf) {
  const size_t keyword = pdf.rfind("startxref");
  const size_t object = pdf.find(" obj", pdf.size() / 3);
  if (keyword == std::string::npos || object == std::string::npos) return {};
  return pdf.substr(0, keyword) + "startxref\n" + std::to_string(object + 12) + "\n%%EOF\n";
}

// Three bytes after the header line move every object off its offset.
std::string OffsetsShifted(const std::string& pdf) {
  const size_t line = pdf.find('\n');
  return pdf.substr(0, line + 1) + "%x\n" + pdf.substr(line + 1);
}

std::string TableOverwritten(const std::string& pdf) {
  const size_t table = StartXRef(pdf);
  const size_t trailer = pdf.find("trailer", table);
  if (table == std::string::npos || pdf.compare(table, 4, "xref") != 0 ||
      trailer == std::string::npos) {
    return {};
  }
  std::string damaged = pdf;
  for (size_t i = table; i < trailer; ++i) damaged[i] = damaged[i] == '\n' ? '\n' : 'X';
  return damaged;
}

// Everything from the cross-reference data on is cut away.
std::string LastKilobytesCut(const std::string& pdf) {
  const size_t table = StartXRef(pdf);
  return table < pdf.size() ? pdf.substr(0, table) : std::string();
}

std::string PrevToGarbage(const std::string& pdf) {
  const size_t trailer = pdf.rfind("trailer");
  const size_t open = pdf.find("<<", trailer);
  if (trailer == std::string::npos || open == std::string::npos) return {};
  return pdf.substr(0, open + 2) + " /Prev 17 " + pdf.substr(open + 2);
}

// Bytes in the middle of the compressed entries are overwritten.
std::string XRefStreamCorrupted(const std::string& pdf) {
  const size_t section = StartXRef(pdf);
  if (section >= pdf.size() || pdf.compare(section, 4, "xref") == 0) return {};
  const size_t data = pdf.find("stream", section);
  const size_t end = pdf.find("endstream", section);
  if (data == std::string::npos || end == std::string::npos || end < data + 40) return {};
  std::string damaged = pdf;
  const size_t middle = (data + end) / 2;
  for (size_t i = middle - 8; i < middle + 8; ++i) damaged[i] = 'x';
  return damaged;
}

class CliRepairTest : public testing::CorpusCliTest {
 protected:
  CliRepairTest() : CorpusCliTest({"qpdf", "pdftotext", "pdfinfo"}) {}

  // Damages a copy of intact, cleans it and judges the result.
  void CheckRepaired(const std::string& intact, const Damage& damage, const std::string& label) {
    const std::string damaged = damage(testing::ReadFile(intact));
    if (damaged.empty()) return;
    ++checked_;
    const std::string input = dir_.Write("damaged.pdf", damaged).string();
    const std::string out = (dir_ / "out.pdf").string();
    std::filesystem::remove(out);
    const ToolResult removed = RunTool({OSTRINEL_CLI_PROGRAM, "remove", "-o", out, input});
    ASSERT_EQ(removed.exit_code, 0) << label << ": " << removed.err;
    const size_t note = removed.err.find(input + ": repaired: ");
    EXPECT_NE(note, std::string::npos) << label << ": " << removed.err;
    EXPECT_EQ(removed.err.rfind("repaired: "), note + input.size() + 2) << label << ": once";
    // The intact file is clean, so the repaired one must be too.
    EXPECT_EQ(testing::JudgeWrittenFile(intact, out), "") << label;
  }

  int checked_ = 0;
};

TEST_F(CliRepairTest, DamagedCopiesOfCleanFilesAreRepaired) {
  struct Case {
    const char* label;
    Damage damage;
  };
  const Case cases[] = {
      {"startxref into the middle of an object", StartXRefIntoAnObject},
      {"all offsets shifted by a few bytes", OffsetsShifted},
      {"the table overwritten", TableOverwritten},
      {"the cross-reference data cut off", LastKilobytesCut},
      {"/Prev to garbage", PrevToGarbage},
      {"a corrupted cross-reference stream", XRefStreamCorrupted},
  };
  std::vector<std::string> sources(std::begin(kTableSources), std::end(kTableSources));
  sources.insert(sources.end(), std::begin(kStreamSources), std::end(kStreamSources));
  for (const std::string& name : sources) {
    const std::string intact = CorpusPath(name);
    if (intact.empty()) GTEST_SKIP() << name << " is not in the corpus";
    for (size_t i = 0; i < std::size(cases); ++i) {
      CheckRepaired(intact, cases[i].damage,
                    name + ", row " + std::to_string(i) + " (" + cases[i].label + ")");
    }
  }
  // Every damage applies to at least one source.
  EXPECT_GE(checked_, 2 * 5 + 4);
}

// Corpus files whose cross-reference data is damaged but which qpdf reads,
// finding their pages.
TEST_F(CliRepairTest, CorpusFilesWithDamagedTablesOpen) {
  int seen = 0;
  for (const testing::CorpusFile& file : corpus_) {
    const bool damaged = file.HasTag("bad_startxref") ||
                         file.Field("xref_kind").find("broken-prev") != std::string::npos;
    if (!damaged || file.Field("qpdf_check") == "errors" || file.Field("pages") == "0" ||
        file.Field("user_password") == "required") {
      continue;
    }
    // qpdf must find pages in it: a file whose page tree is lost for qpdf too
    // (poppler counts its page objects instead) is no file qpdf reads.
    if (!testing::QpdfFindsPages(file.path)) continue;
    ++seen;
    const ToolResult shown = RunTool({OSTRINEL_CLI_PROGRAM, "show", "--json", file.path});
    std::optional<testing::JsonValue> array = testing::ParseJson(shown.out);
    ASSERT_TRUE(array && array->items.size() == 1) << file.path;
    const testing::JsonValue* opened = array->items.front().Find("opened");
    EXPECT_TRUE(opened != nullptr && opened->text == "true") << file.path << ": " << shown.err;
  }
  EXPECT_GT(seen, 5);
}

}  // namespace
}  // namespace ostrinel
