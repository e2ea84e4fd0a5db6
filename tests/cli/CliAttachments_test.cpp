// The `ostrinel` program and attachments, with qpdf as the judge: remove
// --all takes an attachment's own dates and Mac OS data out of its /Params
// and keeps its bytes, /Size and /CheckSum, however the file is attached;
// --attachments takes the attachments out (the name tree, /AF, file
// attachment annotations); the note after a remove names the option that
// would take what is left. And web capture: listed by show, and gone from
// the catalog, the name trees and the pages after remove --all.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "helpers/TinyPdf.h"
#include "support/DeepCleanQpdf.h"
#include "support/Json.h"
#include "support/RemoveTo.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::DeepCleanQpdf;
using testing::JsonValue;
using testing::RunTool;
using testing::TempDir;
using testing::ToolResult;

const std::string kMinutes = "Minutes of the meeting, kept as they are.\n";
const std::string kPhoto = "not really a photo";

// /Params with everything a writer puts there: the dates and /Mac go with
// --all, /Size and /CheckSum stay.
std::string FullParams(const std::string& bytes) {
  return "<< /Size " + std::to_string(bytes.size()) +
         " /CheckSum <00112233445566778899AABBCCDDEEFF> /CreationDate (D:20240101090000Z)"
         " /ModDate (D:20240101100000Z) /Mac << /Subtype (TEXT) /Creator (ttxt) >> >>";
}

// The ways a file is attached; any mix of them.
struct Ways {
  bool name_tree = false;      // minutes.txt in the catalog's /EmbeddedFiles
  bool catalog_af = false;     // minutes.txt in the catalog's /AF
  bool page_af = false;        // photo.bin in the page's /AF
  bool annotation = false;     // photo.bin behind a file attachment annotation (and its pop-up)
  bool annotation_af = false;  // minutes.txt in the /AF of a text note that stays
  bool params_by_reference = false;  // minutes.txt's /Params an indirect object
};

// One page with "Agenda" on it and a text note; the files attached as ways say.
std::string AttachmentPdf(const Ways& ways) {
  test::TinyPdf pdf("%PDF-1.7\n");
  std::string catalog = "<< /Type /Catalog /Pages 2 0 R";
  if (ways.name_tree) catalog += " /Names << /EmbeddedFiles << /Names [(minutes.txt) 10 0 R] >> >>";
  if (ways.catalog_af) catalog += " /AF [10 0 R]";
  pdf.Object(1, catalog + " >>");
  pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Object(3,
             std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R") +
                 " /Resources << /Font << /F1 5 0 R >> >>" + (ways.page_af ? " /AF [14 0 R]" : "") +
                 (ways.annotation ? " /Annots [11 0 R 12 0 R 13 0 R] >>" : " /Annots [13 0 R] >>"));
  pdf.Stream(4, "", "BT /F1 12 Tf 20 100 Td (Agenda) Tj ET");
  pdf.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.Object(10, "<< /Type /Filespec /F (minutes.txt) /UF (minutes.txt) /EF << /F 15 0 R >> >>");
  pdf.Object(11,
             "<< /Type /Annot /Subtype /FileAttachment /Rect [10 10 30 30] /FS 14 0 R "
             "/Popup 12 0 R /Contents (photo) >>");
  pdf.Object(12, "<< /Type /Annot /Subtype /Popup /Rect [30 30 90 90] /Parent 11 0 R >>");
  pdf.Object(13, std::string("<< /Type /Annot /Subtype /Text /Rect [100 100 120 120] ") +
                     "/Contents (kept)" + (ways.annotation_af ? " /AF [10 0 R]" : "") + " >>");
  pdf.Object(14, "<< /Type /Filespec /F (photo.bin) /UF (photo.bin) /EF << /F 16 0 R >> >>");
  pdf.Stream(15,
             "/Type /EmbeddedFile /Params " +
                 (ways.params_by_reference ? std::string("17 0 R") : FullParams(kMinutes)),
             kMinutes);
  pdf.Stream(16, "/Type /EmbeddedFile /Params " + FullParams(kPhoto), kPhoto);
  pdf.Object(17, FullParams(kMinutes));
  return pdf.Finish(pdf.Table("/Root 1 0 R"));
}

// "15" of qpdf's key "obj:15 0 R".
std::string ObjectNumber(const std::string& key) {
  return key.substr(4, key.find(' ') - 4);
}

// The embedded file streams of the file as qpdf reads it: their decoded
// bytes, by object key.
std::vector<std::pair<std::string, const JsonValue*>> EmbeddedFiles(const DeepCleanQpdf& qpdf) {
  std::vector<std::pair<std::string, const JsonValue*>> files;
  for (const auto& [key, object] : qpdf.Objects()) {
    const JsonValue* dict = qpdf.Resolve(object);
    const JsonValue* type = dict != nullptr ? dict->Find("/Type") : nullptr;
    if (type != nullptr && type->text == "/EmbeddedFile") files.emplace_back(key, dict);
  }
  return files;
}

// Every dictionary the trailer reaches that holds key, by holder.
std::vector<std::string> HoldersOf(const DeepCleanQpdf& qpdf, const std::string& key) {
  std::vector<std::string> holders;
  qpdf.VisitDictionaries([&](const JsonValue& dict, const std::string& holder) {
    if (dict.Find(key) != nullptr) holders.push_back(holder);
  });
  return holders;
}

class CliAttachmentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::HaveTool("qpdf") || !testing::HaveTool("pdftotext")) {
      GTEST_SKIP() << "qpdf or pdftotext is not installed";
    }
    ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  }
  TempDir dir_;
};

// However a file is attached, --all leaves its bytes, /Size and /CheckSum and
// takes /CreationDate, /ModDate and /Mac; the note names --attachments.
TEST_F(CliAttachmentsTest, RemoveAllTakesTheAttachmentsOwnMetadataAndKeepsItsBytes) {
  struct Case {
    const char* name;
    Ways ways;
    std::set<std::string> kept;  // the bytes of the embedded files that stay
    const char* note;
  } cases[] = {
      {"name tree",
       {.name_tree = true},
       {kMinutes},
       "left: embedded-file (1); use --attachments to remove it"},
      {"params by reference",
       {.name_tree = true, .params_by_reference = true},
       {kMinutes},
       "left: embedded-file (1); use --attachments to remove it"},
      {"annotation", {.annotation = true}, {kPhoto}, "left: embedded-file (1); use --attachments"},
      {"associated files",
       {.catalog_af = true, .page_af = true},
       {kMinutes, kPhoto},
       "left: embedded-file (2); use --attachments to remove them"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = dir_.Write("in.pdf", AttachmentPdf(c.ways)).string();
    const std::string out = (dir_ / "out.pdf").string();
    const ToolResult run = testing::RemoveTo({"--all"}, in, out);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.err.find(c.note), std::string::npos) << run.err;
    EXPECT_EQ(RunTool({"qpdf", "--check", out}).exit_code, testing::kQpdfOk);
    DeepCleanQpdf qpdf(out);
    ASSERT_TRUE(qpdf.Ok()) << qpdf.Said();
    std::set<std::string> kept;
    for (const auto& [key, dict] : EmbeddedFiles(qpdf)) {
      const JsonValue* params = qpdf.Resolve(dict->Find("/Params"));
      ASSERT_NE(params, nullptr) << key;
      for (const char* gone : {"/CreationDate", "/ModDate", "/Mac"}) {
        EXPECT_EQ(params->Find(gone), nullptr) << key << " " << gone;
      }
      for (const char* stays : {"/Size", "/CheckSum"}) {
        EXPECT_NE(params->Find(stays), nullptr) << key << " " << stays;
      }
      kept.insert(
          RunTool({"qpdf", "--show-object=" + ObjectNumber(key), "--filtered-stream-data", out})
              .out);
    }
    EXPECT_EQ(kept, c.kept);
  }
}

TEST_F(CliAttachmentsTest, AttachmentsOptionRemovesTheAttachments) {
  const Ways every{.name_tree = true,
                   .catalog_af = true,
                   .page_af = true,
                   .annotation = true,
                   .annotation_af = true};
  const std::string in = dir_.Write("in.pdf", AttachmentPdf(every)).string();
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--attachments"}, {"--all", "--attachments"}}) {
    SCOPED_TRACE(options.back() + " " + options.front());
    const std::string out = (dir_ / "out.pdf").string();
    const ToolResult run = testing::RemoveTo(options, in, out);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err.find("embedded-file"), std::string::npos) << run.err;
    EXPECT_EQ(RunTool({"qpdf", "--check", out}).exit_code, testing::kQpdfOk);
    EXPECT_NE(RunTool({"qpdf", "--list-attachments", out}).out.find("has no embedded files"),
              std::string::npos);
    DeepCleanQpdf qpdf(out);
    ASSERT_TRUE(qpdf.Ok()) << qpdf.Said();
    EXPECT_TRUE(EmbeddedFiles(qpdf).empty());
    for (const char* key : {"/AF", "/EF", "/EmbeddedFiles"}) {
      EXPECT_EQ(HoldersOf(qpdf, key), std::vector<std::string>{}) << key;
    }
    // The text note stays; the attachment's annotation and its pop-up go.
    std::vector<std::string> subtypes;
    qpdf.VisitDictionaries([&](const JsonValue& dict, const std::string&) {
      const JsonValue* type = dict.Find("/Type");
      const JsonValue* subtype = dict.Find("/Subtype");
      if (type != nullptr && type->text == "/Annot" && subtype != nullptr) {
        subtypes.push_back(subtype->text);
      }
    });
    EXPECT_EQ(subtypes, std::vector<std::string>{"/Text"});
    EXPECT_NE(RunTool({"pdftotext", out, "-"}).out.find("Agenda"), std::string::npos);
  }
}

// What stays is named with the option that would take it.
TEST_F(CliAttachmentsTest, LeftNoteNamesTheOptionThatWouldRemoveIt) {
  const std::string in = dir_.Write("in.pdf", AttachmentPdf({.name_tree = true})).string();
  struct Case {
    std::vector<std::string> options;
    const char* note;  // empty: no "left:" line
  } cases[] = {
      {{},
       "left: embedded-file (1), embedded-file-params (3); use --all and --attachments to "
       "remove them"},
      {{"--all"}, "left: embedded-file (1); use --attachments to remove it"},
      {{"--attachments"}, ""},
      {{"--all", "--attachments"}, ""},
  };
  for (const Case& c : cases) {
    const ToolResult run = testing::RemoveTo(c.options, in, (dir_ / "out.pdf").string());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    if (*c.note == '\0') {
      EXPECT_EQ(run.err.find("left:"), std::string::npos) << run.err;
    } else {
      EXPECT_NE(run.err.find(c.note), std::string::npos) << run.err;
    }
  }
}

// A captured page and image, their content set in both name trees, held in
// the catalog's /Names or by reference; sources is the content set's /SI.
std::string WebCapturePdf(bool trees_by_reference, const std::string& sources) {
  const std::string trees =
      "<< /IDS << /Names [<00112233445566778899AABBCCDDEEFF> 6 0 R] >> "
      "/URLS << /Names [(http://example.com/minutes) 6 0 R] >> >>";
  test::TinyPdf pdf("%PDF-1.7\n");
  pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R /SpiderInfo << /V 1.0 >> /Names " +
                    (trees_by_reference ? std::string("8 0 R") : trees) + " >>");
  pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Object(3,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
             "/ID <00112233445566778899AABBCCDDEEFF> /Resources << /Font << /F1 5 0 R >> "
             "/XObject << /Im1 7 0 R >> >> >>");
  pdf.Stream(4, "", "BT /F1 12 Tf 20 100 Td (Captured) Tj ET q 10 0 0 10 20 20 cm /Im1 Do Q");
  pdf.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.Object(6,
             "<< /Type /SpiderContentSet /S /SPS /ID <00112233445566778899AABBCCDDEEFF> "
             "/O [3 0 R] /SI " +
                 sources + " >>");
  pdf.Stream(7,
             "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
             "/BitsPerComponent 8 /ID <FFEEDDCCBBAA99887766554433221100>",
             std::string(1, '\x80'));
  if (trees_by_reference) pdf.Object(8, trees);
  return pdf.Finish(pdf.Table("/Root 1 0 R"));
}

// The findings of kind that `ostrinel show --json` lists, "where | detail".
std::vector<std::string> ShownFindings(const std::string& path, const std::string& kind) {
  const ToolResult run = RunTool({OSTRINEL_CLI_PROGRAM, "show", "--json", path});
  std::optional<JsonValue> json = testing::ParseJson(run.out);
  std::vector<std::string> shown;
  const JsonValue* findings =
      json && !json->items.empty() ? json->items[0].Find("findings") : nullptr;
  if (findings == nullptr) ADD_FAILURE() << "no findings listed for " << path << ": " << run.err;
  for (const JsonValue& finding : findings ? findings->items : std::vector<JsonValue>{}) {
    if (finding.Find("kind")->text != kind) continue;
    shown.push_back(finding.Find("where")->text + " | " + finding.Find("detail")->text);
  }
  return shown;
}

TEST_F(CliAttachmentsTest, WebCaptureIsListedAndRemovedByRemoveAll) {
  struct Case {
    const char* name;
    bool trees_by_reference;
    std::string sources;
  } cases[] = {
      {"trees in place, one source", false,
       "<< /AU (http://example.com/minutes) /TS (D:20240505101010Z) >>"},
      {"trees by reference, sources through an alias", true,
       "[<< /AU << /U (http://example.com/minutes) >> /TS (D:20240505101010Z) >>]"},
  };
  const std::vector<std::string> expected = {
      "catalog | /SpiderInfo, version 1",
      "catalog /Names | /IDS name tree",
      "catalog /Names | /URLS name tree",
      "page 1 | /ID <00112233445566778899aabbccddeeff>",
      "object 7 0 | /ID <ffeeddccbbaa99887766554433221100>",
      "object 6 0 | page set, http://example.com/minutes, captured D:20240505101010Z",
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in =
        dir_.Write("in.pdf", WebCapturePdf(c.trees_by_reference, c.sources)).string();
    EXPECT_EQ(ShownFindings(in, "web-capture"), expected);
    const std::string out = (dir_ / "out.pdf").string();
    const ToolResult run = testing::RemoveTo({"--all"}, in, out);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(RunTool({"qpdf", "--check", out}).exit_code, testing::kQpdfOk);
    EXPECT_EQ(ShownFindings(out, "web-capture"), std::vector<std::string>{});
    DeepCleanQpdf qpdf(out);
    ASSERT_TRUE(qpdf.Ok()) << qpdf.Said();
    for (const char* key : {"/SpiderInfo", "/IDS", "/URLS", "/ID", "/SI"}) {
      EXPECT_EQ(HoldersOf(qpdf, key), std::vector<std::string>{}) << key;
    }
    EXPECT_EQ(RunTool({"qpdf", "--json", out}).out.find("SpiderContentSet"), std::string::npos);
    EXPECT_NE(RunTool({"pdftotext", out, "-"}).out.find("Captured"), std::string::npos);
  }
}

}  // namespace
}  // namespace ostrinel
