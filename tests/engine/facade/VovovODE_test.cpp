// The engine facade: its blank document, loading files into new documents,
// saving, the XMP operations and the release of loaded documents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "VovovODEIdentification.h"
#include "content/VovovODEFont.h"
#include "document/VovovODEDocument.h"
#include "document/VovovODEPageTree.h"
#include "facade/VovovODE0724.h"
#include "helpers/HexBytes.h"
#include "helpers/LoadedPdf.h"
#include "helpers/OnePagePdf.h"
#include "helpers/PdfDateForm.h"
#include "structure/VovovODEStructure.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using ostrinel::test::IsEnginePdfDate;
using ostrinel::test::OnePage;
using ostrinel::test::PdfOfObjects;
using ostrinel::testing::HaveTool;
using ostrinel::testing::ReadFile;
using ostrinel::testing::RunTool;
using ostrinel::testing::TempDir;
namespace fs = std::filesystem;

// One page with an XMP packet; object 5 is an Encrypt dictionary the engine
// does not know, for trailers that name it.
std::string OnePagePdf(const std::string& trailer = "") {
  return PdfOfObjects(
      OnePage("/Metadata 4 0 R", test::kLetterPage,
              {{4, "stream:/Type /Metadata /Subtype /XML|<x:xmpmeta>old</x:xmpmeta>"},
               {5, "<< /Filter /Unknown >>"}}),
      "/Root 1 0 R " + trailer);
}

std::string InfoBytes(TPDFDocument& doc, const std::string& key) {
  auto* info = PDFCast<TPDFDictionary>(doc.Trailer->GetValue("Info", true));
  auto* text = info != nullptr ? PDFCast<TPDFString>(info->GetValue(key, true)) : nullptr;
  return text != nullptr ? text->GetBytes() : "(none)";
}

class FacadeTest : public ::testing::Test {
 protected:
  TempDir dir;
  TVovovODE0724 engine;
};

TEST_F(FacadeTest, StartsWithABlankDocumentSelected) {
  ASSERT_EQ(engine.Documents().size(), 1u);
  TPDFDocument* blank = engine.SelectedDocument();
  ASSERT_EQ(blank, engine.Documents().front().get());
  EXPECT_EQ(blank->PageTree->CurrentPageNumber, 1);
  EXPECT_EQ(blank->PageTree->GetPageCount(), 1);
  EXPECT_EQ(engine.SelectedFont(), nullptr);
  EXPECT_TRUE(blank->Fonts.empty());
  EXPECT_EQ(InfoBytes(*blank, "Producer"), kEngineIdentification);
  EXPECT_EQ(InfoBytes(*blank, "Creator"), kEngineIdentification);
  EXPECT_TRUE(IsEnginePdfDate(InfoBytes(*blank, "CreationDate")));
  EXPECT_TRUE(IsEnginePdfDate(InfoBytes(*blank, "ModDate")));
  EXPECT_EQ(PDFCast<TPDFDictionary>(blank->Trailer->GetValue("Info", true))->Count(), 4);
}

TEST_F(FacadeTest, LoadAnswers) {
  const std::string pdf = OnePagePdf();
  const std::string noPages = PdfOfObjects({{1, "<< /Type /Catalog >>"}});
  struct Case {
    std::string name;   // in the directory; empty for the directory itself
    std::string bytes;  // written under name unless empty
    int answer;
  };
  const Case kCases[] = {
      {"a.pdf", pdf, 1},
      {"no-pages.pdf", noPages, 2},  // the page tree root is out of reach
      {"text.pdf", "not a pdf", 0},
      {"missing.pdf", "", 0},
      {"", "", 0},                               // a directory
      {"caf\xC3\xA9 \xE2\x98\x83.pdf", pdf, 1},  // a UTF-8 name
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    if (!c.bytes.empty()) dir.Write(c.name, c.bytes);
    const size_t before = engine.Documents().size();
    TPDFDocument* selected = engine.SelectedDocument();
    EXPECT_EQ(engine.LoadFromFile((dir / c.name).string()), c.answer) << "row " << i;
    if (c.answer == 1) {
      EXPECT_EQ(engine.Documents().size(), before + 1) << "row " << i;
      EXPECT_EQ(engine.SelectedDocument(), engine.Documents().back().get()) << "row " << i;
    } else {
      EXPECT_EQ(engine.Documents().size(), before) << "row " << i;
      EXPECT_EQ(engine.SelectedDocument(), selected) << "row " << i;
    }
  }
}

// A name may also come as FE FF and UTF-16BE code units.
TEST_F(FacadeTest, LoadsByUtf16Name) {
  dir.Write("caf\xC3\xA9.pdf", OnePagePdf());
  std::string name = "\xFE\xFF";
  for (char16_t unit : (dir.path().u16string() + u"/caf\u00E9.pdf")) {
    name += static_cast<char>(unit >> 8);
    name += static_cast<char>(unit & 0xFF);
  }
  EXPECT_EQ(engine.LoadFromFile(name), 1);
}

TEST_F(FacadeTest, SameFileTwiceGivesTwoDocuments) {
  const std::string path = dir.Write("a.pdf", OnePagePdf()).string();
  ASSERT_EQ(engine.LoadFromFile(path), 1);
  TPDFDocument* first = engine.SelectedDocument();
  ASSERT_EQ(engine.LoadFromFile(path), 1);
  EXPECT_EQ(engine.Documents().size(), 3u);
  EXPECT_NE(engine.SelectedDocument(), first);
  EXPECT_EQ(engine.SelectDocument(first), 1);
  EXPECT_EQ(engine.SelectedDocument(), first);
  TPDFDocument stranger;
  EXPECT_EQ(engine.SelectDocument(&stranger), 0);
  EXPECT_EQ(engine.SelectedDocument(), first);
}

// A loaded file's table entries are checked against the object headers they
// name, read in blocks where objects lie densely and one by one where they
// lie far apart (a large stream between them); entries a few bytes off their
// objects are moved onto them either way.
TEST_F(FacadeTest, EntriesAreCheckedWhereverTheObjectsLie) {
  const std::string padding = "stream:|" + std::string(1 << 20, 'p');
  struct Case {
    const char* label;
    bool sparse;   // a 1 MiB stream among six objects
    bool shifted;  // three bytes after the header line move every object
    size_t notes;
  };
  const Case kCases[] = {
      {"dense", false, false, 0},
      {"dense, shifted", false, true, 1},
      {"sparse", true, false, 0},
      {"sparse, shifted", true, true, 1},
  };
  for (const Case& c : kCases) {
    std::string pdf = PdfOfObjects(
        OnePage("/Metadata 4 0 R", test::kLetterPage,
                {{4, "stream:/Type /Metadata /Subtype /XML|<x:xmpmeta>packet</x:xmpmeta>"},
                 {5, c.sparse ? padding : std::string("<< /Padding true >>")}}));
    if (c.shifted) pdf.insert(pdf.find('\n') + 1, "%x\n");
    const std::string path = dir.Write("entries.pdf", pdf).string();
    ASSERT_EQ(engine.LoadFromFile(path), 1) << c.label;
    EXPECT_EQ(engine.LastLoadNotes().size(), c.notes) << c.label;
    EXPECT_EQ(engine.GetXMPMetadata(), "<x:xmpmeta>packet</x:xmpmeta>") << c.label;
  }
}

// The current folder is folder while it lives.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : before_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~InFolder() {
    std::error_code ignored;
    fs::current_path(before_, ignored);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path before_;
};

// A name is any bytes: the native entries load, write (beside, then by rename) and
// verify the file of exactly those bytes, never the look-alike with U+FFFD in place
// of a byte that is not UTF-8, also for a name that begins with FE FF.
TEST_F(FacadeTest, NativeNamesActOnExactlyTheirBytes) {
  const std::string lookalike = OnePagePdf() + "%look-alike\n";
  dir.Write("a\xEF\xBF\xBD.pdf", lookalike);
  TVovovODESaveOptions verified;
  verified.Verify = true;
  const InFolder inDir(dir.path());  // a relative name may begin with FE FF
  for (const std::string& name : {(dir / "a\xFF.pdf").string(), std::string("\xFE\xFF.pdf")}) {
    dir.Write(fs::path(name).filename().string(), OnePagePdf());
    ASSERT_EQ(engine.LoadFromNativeFile(name), 1) << test::ToHex(name);
    ASSERT_EQ(engine.SetXMPMetadata(""), 1);
    EXPECT_EQ(engine.SaveToNativeFile(name, verified), 1) << test::ToHex(name);
    EXPECT_EQ(ReadFile(name).find("old"), std::string::npos) << test::ToHex(name);
  }
  // Read as the text form, FE FF opens UTF-16BE: another name, not there.
  EXPECT_EQ(engine.LoadFromFile("\xFE\xFF.pdf"), 0);
  EXPECT_EQ(engine.LoadFromNativeFile("caf\xE9.pdf"), 0);
  EXPECT_EQ(engine.LastFailure().rfind("caf\xE9.pdf: ", 0), 0u) << engine.LastFailure();
  EXPECT_EQ(ReadFile(dir / "a\xEF\xBF\xBD.pdf"), lookalike);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 3);
  // The text form takes such bytes too.
  EXPECT_EQ(engine.LoadFromFile((dir / "a\xFF.pdf").string()), 1);
}

// The remove action: load, empty the packet, save over the same file.
TEST_F(FacadeTest, SaveOverTheLoadedFile) {
  const std::string path = dir.Write("a.pdf", OnePagePdf()).string();
  ASSERT_EQ(engine.LoadFromFile(path), 1);
  EXPECT_EQ(engine.GetXMPMetadata(), "<x:xmpmeta>old</x:xmpmeta>");
  EXPECT_EQ(engine.SetXMPMetadata(""), 1);
  ASSERT_EQ(engine.SaveToFile(path), 1);
  EXPECT_EQ(ReadFile(path).find("old"), std::string::npos);

  ASSERT_EQ(engine.LoadFromFile(path), 1);
  EXPECT_EQ(engine.GetXMPMetadata(), "");
  EXPECT_TRUE(IsEnginePdfDate(InfoBytes(*engine.SelectedDocument(), "ModDate")));
  EXPECT_EQ(engine.SaveToFile((dir / "no-such-folder" / "b.pdf").string()), 0);
  if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  const auto check = RunTool({"qpdf", "--check", path});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
}

// Another program cuts the loaded file short: the packet reads as missing and
// saves fail, over the file and elsewhere, instead of ending the program.
TEST_F(FacadeTest, FileCutShortWhileLoadedFailsReadAndSave) {
  const std::string content(200000, 'c');
  const std::string path =
      dir.Write("a.pdf",
                PdfOfObjects(OnePage("/Metadata 5 0 R", "/Contents 4 0 R",
                                     {{4, "stream:|" + content},
                                      {5, "stream:/Type /Metadata /Subtype /XML|<x:xmpmeta/>"}})))
          .string();
  struct TCut {
    const char* what;
    uintmax_t size;
  } cuts[] = {
      {"inside the first page, which reads as zeros without a fault", 100},
      {"before the content and the packet, whose pages fault", 5000},
  };
  for (size_t i = 0; i < std::size(cuts); ++i) {
    SCOPED_TRACE(std::string("row ") + std::to_string(i) + ": " + cuts[i].what);
    const std::string bytes = ReadFile(path);
    ASSERT_EQ(engine.LoadFromFile(path), 1);
    std::filesystem::resize_file(path, cuts[i].size);
    EXPECT_EQ(engine.GetXMPMetadata(), "");
    EXPECT_EQ(engine.SaveToFile((dir / "out.pdf").string()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
    EXPECT_EQ(engine.SaveToFile(path), 0);
    EXPECT_EQ(std::filesystem::file_size(path), cuts[i].size) << "the failed save kept the file";
    engine.ReleaseLoadedDocuments();
    dir.Write("a.pdf", bytes);
  }
}

// An encryption the engine cannot handle: the packet cannot be emptied, so
// the answer says so and the caller keeps the file as it is.
TEST_F(FacadeTest, UnhandledEncryptionRefusesTheChange) {
  const std::string path = dir.Write("a.pdf", OnePagePdf("/Encrypt 5 0 R")).string();
  ASSERT_EQ(engine.LoadFromFile(path), 1);
  EXPECT_EQ(engine.GetXMPMetadata(), "");
  EXPECT_EQ(engine.SetXMPMetadata(""), 0);
  EXPECT_EQ(engine.SetXMPMetadata("<new/>"), 0);
}

// The workflow releases what it loaded; the blank document stays and is
// selected again, and loading goes on as before.
TEST_F(FacadeTest, ReleaseKeepsOnlyTheBlankDocument) {
  const std::string path = dir.Write("a.pdf", OnePagePdf()).string();
  TPDFDocument* blank = engine.SelectedDocument();
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(engine.LoadFromFile(path), 1);
    if (i % 100 == 99) engine.ReleaseLoadedDocuments();
  }
  EXPECT_EQ(engine.Documents().size(), 1u);
  EXPECT_EQ(engine.SelectedDocument(), blank);
  ASSERT_EQ(engine.LoadFromFile(path), 1);
  EXPECT_EQ(engine.GetXMPMetadata(), "<x:xmpmeta>old</x:xmpmeta>");
}

// The text size stays with the page when a page is selected; fonts belong to
// their document.
TEST_F(FacadeTest, PagesFontsAndTextSize) {
  EXPECT_DOUBLE_EQ(engine.GetTextSize(), 0);
  ASSERT_EQ(engine.SetTextSize(10), 1);
  TPDFFont* helvetica = engine.SelectedFont();
  ASSERT_NE(helvetica, nullptr);
  EXPECT_EQ(helvetica->BaseFontName(), "Helvetica");
  EXPECT_DOUBLE_EQ(engine.GetTextSize(), 10);
  EXPECT_FALSE(engine.SelectPage(2));
  EXPECT_TRUE(engine.SelectPage(1));
  EXPECT_DOUBLE_EQ(engine.GetTextSize(), 10);
  EXPECT_EQ(engine.AddStandardFont(14), nullptr);
  TPDFFont* symbol = engine.AddStandardFont(12);
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(engine.SelectedFont(), symbol);
  EXPECT_DOUBLE_EQ(engine.GetTextSize(), 12);

  const std::string path = dir.Write("a.pdf", OnePagePdf()).string();
  ASSERT_EQ(engine.LoadFromFile(path), 1);
  EXPECT_EQ(engine.SelectedFont(), nullptr);
  EXPECT_EQ(engine.SelectFont(helvetica), 0);
}

}  // namespace
}  // namespace ostrinel
