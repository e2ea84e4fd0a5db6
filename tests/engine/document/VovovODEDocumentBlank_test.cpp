// The blank one-page document, as built and as saved.
#include <gtest/gtest.h>

#include <string>

#include "document/VovovODEDocument.h"
#include "helpers/LoadedPdf.h"
#include "helpers/OnePagePdf.h"
#include "structure/VovovODEStructure.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "support/VovovODEStream.h"

namespace ostrinel {
namespace {

using ostrinel::test::LoadPdf;
using ostrinel::testing::HaveTool;
using ostrinel::testing::RunTool;
using ostrinel::testing::TempDir;

// A failed save is recorded without stopping the test, so the caller still gets whatever reached
// the stream.
std::string Saved(TPDFDocument& doc) {
  TVovovODEMemoryStream out;
  EXPECT_TRUE(doc.SaveToStream(out));
  return out.Data();
}

// Looks up generation 0. The "(none)" mark keeps a missing object apart from an empty dictionary,
// which serializes as "<<", a line break and ">>".
std::string ObjectText(TPDFDocument& doc, int32_t number) {
  TPDFObject* obj = doc.LookupIndObj(nullptr, number, 0);
  return obj != nullptr ? obj->Serialize() : "(none)";
}

TEST(DocumentBlankTest, OnePageLayoutAndTrailer) {
  TPDFDocument doc;
  ASSERT_TRUE(doc.NewDocument());
  EXPECT_EQ(doc.Version, "1.4");
  // Entry i is the text of object i + 1, since object 0 is never a document object. The references
  // inside depend on this order: the page names its parent as 1 and its contents as 5, the catalog
  // names the page tree as 1.
  const std::string kObjects[] = {
      "<<\n/Type /Pages\n/Count 1\n/Kids [ 2 0 R ]\n>>\n",
      "<<\n/Type /Page\n/Parent 1 0 R\n/MediaBox [ 0 0 612 792 ]\n/CropBox [ 0 0 612 792 ]\n"
      "/Resources <<\n/ProcSet [ /PDF /Text /ImageB /ImageC /ImageI ]\n>>\n"
      "/Contents [ 5 0 R ]\n>>\n",
      "<<\n/Type /Catalog\n/Pages 1 0 R\n>>\n",
      "<<\n>>\n",
      "<<\n/Length 0\n/LC /rARI\n>>\nstream\n\nendstream",
  };
  for (size_t i = 0; i < std::size(kObjects); ++i) {
    EXPECT_EQ(ObjectText(doc, static_cast<int32_t>(i + 1)), kObjects[i]) << "object " << i + 1;
  }
  EXPECT_EQ(ObjectText(doc, 6), "(none)");

  const std::string saved = Saved(doc);
  EXPECT_TRUE(saved.starts_with("%PDF-1.4\n")) << saved.substr(0, 20);
  bool loaded = false;
  // The trailer is checked after a save and a reload, so these values are the ones that reached
  // the file. /Size is the highest object number plus one: objects 1 to 5 give 6.
  auto again = LoadPdf(saved, loaded);
  ASSERT_TRUE(loaded);
  TPDFDictionary* trailer = again->Trailer;
  EXPECT_EQ(trailer->GetIntegerEntry("Size", 0), 6);
  EXPECT_EQ(trailer->GetValue("Root")->Serialize(), "3 0 R");
  EXPECT_EQ(trailer->GetValue("Info")->Serialize(), "4 0 R");
  auto* id = PDFCast<TPDFArray>(trailer->GetValue("ID"));
  ASSERT_NE(id, nullptr);
  ASSERT_EQ(id->Count(), 2);
  auto* first = PDFCast<TPDFString>(id->GetItem(0));
  auto* second = PDFCast<TPDFString>(id->GetItem(1));
  ASSERT_TRUE(first != nullptr && second != nullptr);
  EXPECT_EQ(first->GetBytes().size(), 16u);
  // A file that has never been updated carries the same value in both halves of its /ID.
  EXPECT_EQ(first->GetBytes(), second->GetBytes());

  // The skip comes last so that the checks above run even where the tool is absent.
  if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  TempDir dir;
  const std::string path = dir.Write("blank.pdf", saved).string();
  const auto check = RunTool({"qpdf", "--check", path});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
}

std::string IdMadeAt(TVovovODEDateTime time) {
  TPDFDocument doc;
  // The clock has to be replaced before NewDocument, which makes the /ID; set afterwards, it would
  // have no effect on the value returned here.
  doc.IdClock = [time] { return time; };
  doc.NewDocument();
  return doc.Trailer->GetValue("ID")->Serialize();
}

// The identifier is the digest of the time of creation, to the millisecond:
// one millisecond apart is another identifier, the same moment the same one.
TEST(DocumentBlankTest, DocumentsMadeAtDifferentTimesHaveDifferentIds) {
  // The fields run from year to millisecond, and only the last one differs between the two
  // moments.
  const TVovovODEDateTime noon = EncodeDayCount({2024, 3, 1, 12, 0, 0, 0});
  const TVovovODEDateTime aMillisecondLater = EncodeDayCount({2024, 3, 1, 12, 0, 0, 1});
  EXPECT_NE(IdMadeAt(noon), IdMadeAt(aMillisecondLater));
  EXPECT_EQ(IdMadeAt(noon), IdMadeAt(noon));
}

// Whatever the document held before is gone.
TEST(DocumentBlankTest, ReplacesALoadedDocument) {
  bool loaded = false;
  // Object 9 is reachable through the trailer's /Extra, so a save that kept the old trailer or
  // object list would write its text again.
  auto doc =
      LoadPdf(ostrinel::test::PdfOfObjects(ostrinel::test::OnePage("", "", {{9, "(left over)"}}),
                                           "/Root 1 0 R /Extra 9 0 R"),
              loaded);
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(doc->NewDocument());
  EXPECT_TRUE(doc->FileData.empty());
  EXPECT_EQ(doc->Trailer->GetValue("Extra"), nullptr);
  EXPECT_EQ(ObjectText(*doc, 9), "(none)");
  // Numbering starts afresh as well: had object 9 stayed, /Size would be at least 10.
  EXPECT_EQ(doc->Trailer->GetIntegerEntry("Size", 0), 6);
  EXPECT_EQ(Saved(*doc).find("left over"), std::string::npos);
}

}  // namespace
}  // namespace ostrinel
