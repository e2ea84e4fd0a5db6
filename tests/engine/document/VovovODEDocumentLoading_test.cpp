// Loading a document from a stream: header forms, bytes before the header,
// missing catalogs and page trees, linearization, encryption and failures.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "document/VovovODEPageTree.h"
#include "document/VovovODEReachability.h"
#include "helpers/LoadedPdf.h"
#include "helpers/OnePagePdf.h"
#include "helpers/TinyPdf.h"
#include "structure/VovovODEStructure.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "support/VovovODEStream.h"

namespace ostrinel {
namespace {

using ostrinel::test::LoadAnswer;
using ostrinel::test::LoadPdf;
using ostrinel::test::PdfOfObjects;
using ostrinel::testing::HaveTool;
using ostrinel::testing::ReadFile;
using ostrinel::testing::RunTool;
using ostrinel::testing::TempDir;
using Objects = std::map<int, std::string>;

// Catalog, a root /Pages node and one page with a content stream.
Objects PageWithContents() {
  return ostrinel::test::OnePage("", "/Contents 4 0 R", {{4, "stream:|BT ET"}});
}

// A failed load leaves an empty document that has been offered the empty
// password.
void ExpectCleared(const TPDFDocument& doc, const std::string& where) {
  EXPECT_TRUE(doc.FileData.empty()) << where;
  EXPECT_TRUE(doc.IndObjs.empty()) << where;
  EXPECT_EQ(doc.Trailer->Count(), 0) << where;
  EXPECT_EQ(doc.Structure->ObjectCount(), 1u) << where;
  EXPECT_EQ(doc.PageTree->PagesRoot, nullptr) << where;
  EXPECT_EQ(doc.AcceptedPassword, "!") << where;
}

TEST(DocumentLoadingTest, HeaderFormsAndBytesBeforeThem) {
  const std::string pdf = PdfOfObjects(PageWithContents());
  auto withHeader = [](const std::string& header) {
    return PdfOfObjects(PageWithContents(), "/Root 1 0 R", header);
  };
  struct Case {
    const char* what;
    std::string bytes;
    bool loaded;
    std::string version;
    bool cut;  // the bytes before "%PDF-" were removed
  };
  const std::vector<Case> cases = {
      {"plain header", pdf, true, "1.7", false},
      {"PostScript header", withHeader("%!PS-Adobe-3.0 PDF-1.2\n"), true, "1.2", false},
      {"no version", withHeader("%PDF-\n"), true, "", false},
      {"version with two points", withHeader("%PDF-1.4.2\n"), false, "", false},
      {"PostScript header with two points", withHeader("%!PS-Adobe-3.0 PDF-1.2.1\n"), false, "",
       false},
      {"PostScript header without PDF mark", withHeader("%!PS-Adobe-3.0 EPSF-3.0\n"), false, "",
       false},
      {"no header", withHeader("%FDF-1.2\n"), false, "", false},
      {"200 bytes of junk, offsets from the header", std::string(200, 'j') + pdf, true, "1.7",
       true},
      {"header beyond the first 1024 bytes", std::string(1100, '\n') + pdf, true, "1.7", true},
      {"junk and a broken header", std::string(200, 'j') + withHeader("%PDF-1.4.2\n"), false, "",
       false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    bool loaded = false;
    auto doc = LoadPdf(c.bytes, loaded);
    ASSERT_EQ(loaded, c.loaded) << "row " << i << ": " << c.what;
    EXPECT_EQ(doc->SourceFileSize, static_cast<int64_t>(c.bytes.size())) << "row " << i;
    if (!loaded) {
      ExpectCleared(*doc, "row " + std::to_string(i));
      EXPECT_FALSE(doc->PagesMissing) << "row " << i;
      continue;
    }
    EXPECT_EQ(doc->Version, c.version) << "row " << i << ": " << c.what;
    EXPECT_EQ(doc->FileData.size() < c.bytes.size(), c.cut) << "row " << i << ": " << c.what;
    EXPECT_EQ(doc->PageTree->CurrentPageNumber, 1) << "row " << i;
    EXPECT_EQ(doc->PageTree->ContentStreamCount, 1) << "row " << i;
    EXPECT_EQ(doc->AcceptedPassword, "!") << "row " << i;
  }
}

TEST(DocumentLoadingTest, CatalogAndPageTreeRoot) {
  struct Case {
    const char* what;
    Objects changes;
    std::string trailer;
    int answer;  // 1 loaded, 2 page tree root out of reach, 0 failed
  };
  const std::vector<Case> cases = {
      {"complete", {}, "/Root 1 0 R", 1},
      {"catalog without /Pages", {{1, "<< /Type /Catalog >>"}}, "/Root 1 0 R", 2},
      {"/Pages not a dictionary", {{1, "<< /Type /Catalog /Pages 4 0 R >>"}}, "/Root 1 0 R", 2},
      {"/Pages to a missing object", {{1, "<< /Type /Catalog /Pages 9 0 R >>"}}, "/Root 1 0 R", 2},
      {"no /Root", {}, "", 2},
      {"/Root a stream", {}, "/Root 4 0 R", 2},
      {"/Root a number", {}, "/Root 7", 2},
      {"direct /Pages dictionary",
       {{1, "<< /Type /Catalog /Pages << /Type /Pages /Count 1 /Kids [3 0 R] >> >>"}},
       "/Root 1 0 R",
       1},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    Objects objects = PageWithContents();
    for (const auto& [number, body] : c.changes) objects[number] = body;
    bool loaded = false;
    auto doc = LoadPdf(PdfOfObjects(objects, c.trailer), loaded);
    EXPECT_EQ(LoadAnswer(*doc, loaded), c.answer) << "row " << i << ": " << c.what;
    if (!loaded) ExpectCleared(*doc, "row " + std::to_string(i));
  }
}

// Object 0 heads the free list. A catalog numbered 0 (given in use by the table, or
// found so by the repair scan) was loaded, and then written as free, which left
// the saved file without its catalog; peers refuse such a file, and so does the load.
TEST(DocumentLoadingTest, ACatalogNumberedZeroIsNoCatalog) {
  const std::string body =
      "%PDF-1.4\n0 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
      "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
      "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>\nendobj\n";
  const std::vector<std::string> files = {
      body +
          "xref\n0 4\n0000000009 00000 n \n0000000000 65535 f \n0000000058 00000 n \n"
          "0000000115 00000 n \ntrailer\n<< /Root 0 0 R /Size 4 >>\nstartxref\n184\n%%EOF\n",
      body + "trailer\n<< /Root 0 0 R /Size 4 >>\n%%EOF\n",
  };
  for (size_t i = 0; i < files.size(); ++i) {
    bool loaded = false;
    auto doc = LoadPdf(files[i], loaded);
    EXPECT_NE(LoadAnswer(*doc, loaded), 1) << "row " << i;
    if (!HaveTool("qpdf")) continue;
    const TempDir dir;
    const auto path = dir.Write("zero.pdf", files[i]);
    EXPECT_NE(RunTool({"qpdf", "--check", path.string()}).exit_code, 0) << "row " << i;
  }
}

TEST(DocumentLoadingTest, UnreadableCrossReferenceFails) {
  const std::vector<std::string> files = {
      "%PDF-1.7\n1 0 obj\n<< >>\nendobj\nstartxref\n9\n%%EOF\n",
      "%PDF-1.7\n1 0 obj\n<< >>\nendobj\n",
      "%PDF-1.7\n",
      "",
  };
  for (size_t i = 0; i < files.size(); ++i) {
    bool loaded = false;
    auto doc = LoadPdf(files[i], loaded);
    EXPECT_EQ(LoadAnswer(*doc, loaded), 0) << "row " << i;
    ExpectCleared(*doc, "row " + std::to_string(i));
  }
}

TEST(DocumentLoadingTest, GetRootRegistersACatalogWhenThereIsNone) {
  TPDFDocument doc;
  TPDFDictionary* root = doc.GetRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(doc.GetRoot(), root);
  auto* reference = PDFCast<TPDFIndRef>(doc.Trailer->GetValue("Root"));
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(doc.FindIndObj(reference->GetObjectNumber())->GetObject(), root);
  EXPECT_EQ(doc.GetPagesDictionary(), nullptr);
}

TEST(DocumentLoadingTest, LinearizationDictionaryIsEmptied) {
  struct Case {
    const char* what;
    int number;        // of the first object
    std::string body;  // of the first object
    bool emptied;
  };
  const std::vector<Case> cases = {
      {"parameter dictionary", 10, "<< /Linearized 1 /L 1234 /N 1 /O 3 >>", true},
      {"mark only inside a string", 10, "<< /Title (/Linearized) >>", false},
      {"first object is no dictionary", 10, "[/Linearized 1]", false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // The first object of the file, before the catalog.
    ostrinel::test::TinyPdf pdf;
    pdf.Object(c.number, c.body);
    for (const auto& [number, body] : PageWithContents()) {
      if (number != 4) pdf.Object(number, body);
    }
    pdf.Stream(4, "", "BT ET");
    bool loaded = false;
    auto doc = LoadPdf(pdf.Finish(pdf.Table("/Root 1 0 R")), loaded);
    ASSERT_TRUE(loaded) << "row " << i;
    TPDFObject* first = doc->FindIndObj(c.number)->GetObject();
    EXPECT_EQ(first->Serialize().find("Linearized") == std::string::npos, c.emptied)
        << "row " << i << ": " << c.what;
  }
}

// Files over 2 GiB: their size and offsets need 64 bits.
static_assert(sizeof(TPDFDocument::SourceFileSize) == 8);
static_assert(sizeof(TPDFXRefEntry().Offset()) == 8);
static_assert(sizeof(TPDFDocument::XRefSectionOffsets[0]) == 8);

// A stream that ends its reads one byte short of its size.
class ShortStream : public TVovovODEStream {
 public:
  explicit ShortStream(std::string data) : bytes_(std::move(data)) {}
  int64_t Read(void* buffer, int64_t count) override {
    return bytes_.Read(buffer, count > 0 ? count - 1 : count);
  }
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t offset, TVovovODESeekOrigin origin) override {
    return bytes_.Seek(offset, origin);
  }

 private:
  TVovovODEMemoryStream bytes_;
};

TEST(DocumentLoadingTest, ShortReadFails) {
  TPDFDocument doc;
  ShortStream stream(std::string(200, 'j') + PdfOfObjects(PageWithContents()));
  EXPECT_FALSE(doc.LoadFromStream(stream));
  ExpectCleared(doc, "short read");
}

// Encrypted files made by qpdf with the catalog and page tree in object
// streams: with the empty password they load, because the empty password is
// offered before the first object stream is read.
TEST(DocumentLoadingTest, EncryptedObjectStreamsDecryptOnFirstRead) {
  if (!HaveTool("qpdf")) GTEST_SKIP() << "no qpdf";
  TempDir dir;
  const std::string plain = dir.Write("plain.pdf", PdfOfObjects(PageWithContents())).string();
  struct Case {
    const char* what;
    std::vector<std::string> options;
    int answer;
    std::string accepted;  // AcceptedPassword afterwards
  };
  const std::vector<Case> cases = {
      {"AES-128, empty user password",
       {"--encrypt", "", "owner", "128", "--use-aes=y", "--"},
       1,
       "!"},
      {"RC4-128, empty user password",
       {"--allow-weak-crypto", "--encrypt", "", "owner", "128", "--use-aes=n", "--"},
       1,
       "!"},
      {"RC4-40, empty user password",
       {"--allow-weak-crypto", "--encrypt", "", "owner", "40", "--"},
       1,
       "!"},
      {"user password needed", {"--encrypt", "user", "owner", "128", "--use-aes=y", "--"}, 2, ""},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string out = (dir / ("out" + std::to_string(i) + ".pdf")).string();
    std::vector<std::string> argv = {"qpdf", "--object-streams=generate"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    argv.insert(argv.end(), {plain, out});
    const auto made = RunTool(argv);
    ASSERT_EQ(made.exit_code, 0) << "row " << i << ": " << c.what << ": " << made.err;
    const std::string bytes = ReadFile(out);
    bool loaded = false;
    auto doc = LoadPdf(bytes, loaded);
    EXPECT_EQ(LoadAnswer(*doc, loaded), c.answer) << "row " << i << ": " << c.what;
    if (!loaded) continue;
    EXPECT_EQ(doc->AcceptedPassword, c.accepted) << "row " << i;
    EXPECT_EQ(doc->PageTree->GetPageCount(), 1) << "row " << i;
    EXPECT_NE(doc->PageTree->CurrentPage, nullptr) << "row " << i;
  }
}

// A file whose appearance stream 4 takes its /Length from object 6: a plain
// object, or one of object stream 7 (read through the cross-reference
// stream 8). The data holds a false "endstream", so only the /Length ends
// it where it ends.
std::string IndirectLengthFile(bool lengthInObjectStream) {
  using ostrinel::test::StreamEntry;
  using ostrinel::test::TinyPdf;
  const std::string data = "BT (endstream) Tj ET";
  TinyPdf pdf;
  ostrinel::test::AddOnePage(pdf, "", "/Annots [5 0 R]");
  pdf.Object(4, "<< /Length 6 0 R >>\nstream\n" + data + "\nendstream");
  pdf.Object(5, "<< /Type /Annot /Subtype /Text /P 3 0 R /AP << /N 4 0 R >> >>");
  const std::string length = std::to_string(data.size());
  if (!lengthInObjectStream) {
    pdf.Object(6, length);
    return pdf.Finish(pdf.Table("/Root 1 0 R"));
  }
  const std::string table = "6 0 ";
  pdf.Stream(7, "/Type /ObjStm /N 1 /First " + std::to_string(table.size()), table + length);
  auto plain = [&pdf](int number) {
    return StreamEntry({{1, 1}, {static_cast<uint64_t>(pdf.offsets[number]), 4}, {0, 2}});
  };
  const auto xref = static_cast<int64_t>(pdf.data.size());
  std::string entries = StreamEntry({{0, 1}, {0, 4}, {65535, 2}});
  for (int number = 1; number <= 5; ++number) entries += plain(number);
  entries += StreamEntry({{2, 1}, {7, 4}, {0, 2}}) + plain(7) +
             StreamEntry({{1, 1}, {static_cast<uint64_t>(xref), 4}, {0, 2}});
  pdf.XRefStream(8, "/Size 9 /W [1 4 2] /Root 1 0 R", entries);
  return pdf.Finish(xref);
}

// The load checks the objects of a densely packed file in file order and
// scans each as it goes: the walks and the save after it find them scanned.
// A /Length held in an object stream is not read then (it would parse the
// object stream before any password was offered); that object is scanned
// when a walk first asks for it, to the same extent.
TEST(DocumentLoadingTest, DenseFileObjectsAreScannedAsTheyAreChecked) {
  const std::string ownBytes = "4 0 obj\n<< /Length 6 0 R >>\nstream\nBT (endstream) Tj ET"
                               "\nendstream\nendobj\n";
  for (bool inObjectStream : {false, true}) {
    bool loaded = false;
    auto doc = LoadPdf(IndirectLengthFile(inObjectStream), loaded);
    ASSERT_TRUE(loaded) << inObjectStream;
    EXPECT_TRUE(doc->ScanIndex.CopyExtent(*doc->FindIndObj(5)).has_value()) << inObjectStream;
    EXPECT_EQ(doc->ScanIndex.CopyExtent(*doc->FindIndObj(4)).has_value(), !inObjectStream);
    if (inObjectStream) {
      EXPECT_FALSE(doc->FindIndObj(7)->Parsed);
      EXPECT_TRUE(doc->ScanIndex.Scan(*doc, 4).has_value());
    }
    const auto extent = doc->ScanIndex.CopyExtent(*doc->FindIndObj(4));
    ASSERT_TRUE(extent.has_value()) << inObjectStream;
    EXPECT_EQ(ScannedText(*doc, *doc->FindIndObj(4), extent->Begin, extent->End), ownBytes)
        << inObjectStream;
  }
  // A load told not to scan checks the same way and leaves every object to
  // the walks.
  TPDFDocument unscanned;
  unscanned.ScanObjectsOnLoad = false;
  TVovovODEMemoryStream source(IndirectLengthFile(false));
  ASSERT_TRUE(unscanned.LoadFromStream(source));
  EXPECT_FALSE(unscanned.ScanIndex.CopyExtent(*unscanned.FindIndObj(5)).has_value());
  EXPECT_TRUE(unscanned.ScanIndex.Scan(unscanned, 5).has_value());
}

}  // namespace
}  // namespace ostrinel
