// The blank one-page document, as built and as saved.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "document/VovovODEDocument.h"
#include "engine/support/TempDir.h"
#include "helpers/LoadedPdf.h"
#include "structure/VovovODEStructure.h"
#include "support/RunTool.h"
#include "support/VovovODEStream.h"

namespace ostrinel {
namespace {

using ostrinel::test::LoadPdf;
using ostrinel::testing::HaveTool;
using ostrinel::testing::RunTool;

std::string Saved(TPDFDocument& doc) {
  TVovovODEMemoryStream out;
  EXPECT_TRUE(doc.SaveToStream(out));
  return out.Data();
}

std::string ObjectText(TPDFDocument& doc, int32_t number) {
  TPDFObject* obj = doc.LookupIndObj(nullptr, number, 0);
  return obj != nullptr ? obj->Serialize() : "(none)";
}

TEST(DocumentBlankTest, OnePageLayoutAndTrailer) {
  TPDFDocument doc;
  ASSERT_TRUE(doc.NewDocument());
  EXPECT_EQ(doc.Version, "1.4");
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
  EXPECT_EQ(first->GetBytes(), second->GetBytes());

  if (!HaveTool("qpdf")) return;
  TempDir dir;
  const std::string path = dir.Write("blank.pdf", saved).string();
  const auto check = RunTool({"qpdf", "--check", path});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
}

// The identifier is the digest of the time of creation, to the millisecond.
TEST(DocumentBlankTest, DocumentsMadeAtDifferentTimesHaveDifferentIds) {
  TPDFDocument first;
  TPDFDocument second;
  first.NewDocument();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  second.NewDocument();
  EXPECT_NE(first.Trailer->GetValue("ID")->Serialize(),
            second.Trailer->GetValue("ID")->Serialize());
}

// Whatever the document held before is gone.
TEST(DocumentBlankTest, ReplacesALoadedDocument) {
  bool loaded = false;
  auto doc =
      LoadPdf(ostrinel::test::PdfOfObjects({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                            {2, "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>"},
                                            {3, "<< /Type /Page /Parent 2 0 R >>"},
                                            {9, "(left over)"}},
                                           "/Root 1 0 R /Extra 9 0 R"),
              loaded);
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(doc->NewDocument());
  EXPECT_TRUE(doc->FileData.empty());
  EXPECT_EQ(doc->Trailer->GetValue("Extra"), nullptr);
  EXPECT_EQ(ObjectText(*doc, 9), "(none)");
  EXPECT_EQ(doc->Trailer->GetIntegerEntry("Size", 0), 6);
  EXPECT_EQ(Saved(*doc).find("left over"), std::string::npos);
}

}  // namespace
}  // namespace ostrinel
