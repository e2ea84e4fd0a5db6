// Every real file of the corpus loads with the answer its features predict,
// and a loaded file has the page count that qpdf finds.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "document/VovovODEPageTree.h"
#include "helpers/LoadedPdf.h"
#include "structure/VovovODEStructure.h"
#include "support/Corpus.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"

namespace ostrinel {
namespace {

using testing::ReadFile;

using ostrinel::test::LoadAnswer;
using ostrinel::test::LoadPdf;
using ostrinel::testing::CorpusFile;
using ostrinel::testing::LoadCorpus;
using ostrinel::testing::RunTool;

// qpdf could not read the file at all, or crashed.
bool Damaged(const CorpusFile& file) {
  const std::string& check = file.Field("qpdf_check");
  return check != "ok" && check.rfind("warnings", 0) != 0;
}

// qpdf read the file only by rebuilding its cross-reference data from the
// objects, as this engine does too: "startxref" leads nowhere, or a /Prev
// link does.
bool Rebuilt(const CorpusFile& file) {
  return file.Field("qpdf_first_message").find("file is damaged") != std::string::npos &&
         (file.Field("startxref_valid") != "yes" ||
          file.Field("xref_kind").find("broken-prev") != std::string::npos);
}

// The engine decrypts the standard handler's RC4, AES-128 and AES-256 only.
bool EncryptionUnsupported(const CorpusFile& file) {
  return file.Field("encryption").find("PubSec") != std::string::npos;
}

bool PasswordRequired(const CorpusFile& file) {
  return file.Field("user_password") != "empty" && file.Field("user_password") != "n/a";
}

// True when the object that reference names lives in an object stream.
bool Compressed(TPDFDocument& doc, TPDFObject* reference) {
  auto* ref = PDFCast<TPDFIndRef>(reference);
  TPDFIndObj* obj = ref != nullptr ? doc.FindIndObj(ref->GetObjectNumber()) : nullptr;
  return obj != nullptr && obj->InObjectStream;
}

// Where a file that the engine cannot decrypt keeps its catalog and page
// tree root: readable as plain objects (1), or inside object streams, which
// come out unreadable (2).
int AnswerWithoutDecryption(const std::string& bytes) {
  TPDFDocument doc;
  doc.FileData = bytes;
  doc.ReadXRef();
  doc.BuildIndObjList();
  TPDFObject* root = doc.Trailer->GetValue("Root");
  if (Compressed(doc, root)) return 2;
  auto* catalog = PDFCast<TPDFDictionary>(doc.Trailer->GetValue("Root", true));
  return catalog != nullptr && !Compressed(doc, catalog->GetValue("Pages")) ? 1 : 2;
}

// Files whose answer no column of the manifest tells.
const std::map<std::string, int> kKnownAnswers = {
    // Its cross-reference stream gives object-stream indexes that list other
    // objects; found by number, as qpdf finds them, the catalog reads.
    {"pdfjs__bug1978317.pdf", 1},
};

std::optional<int> QpdfPageCount(const CorpusFile& file);

// The answer a file's features predict; nothing for files that qpdf cannot
// read either, which only have to load without harm. A repaired file loads
// when qpdf's repair finds pages in it.
std::optional<int> PredictedAnswer(const CorpusFile& file, const std::string& bytes) {
  auto known = kKnownAnswers.find(file.Field("relpath"));
  if (known != kKnownAnswers.end()) return known->second;
  if (Damaged(file)) return std::nullopt;
  if (Rebuilt(file)) {
    const std::optional<int> pages = QpdfPageCount(file);
    if (!pages || *pages == 0 || PasswordRequired(file)) return std::nullopt;
    return 1;
  }
  if (PasswordRequired(file) || EncryptionUnsupported(file)) return AnswerWithoutDecryption(bytes);
  return 1;
}

// qpdf's page count, or nothing when qpdf does not open the file.
std::optional<int> QpdfPageCount(const CorpusFile& file) {
  auto result = RunTool({"qpdf", "--show-npages", file.path});
  if (!testing::QpdfRead(result.exit_code)) return std::nullopt;
  try {
    return std::stoi(result.out);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

TEST(DocumentLoadingCorpusTest, EveryFileLoadsWithThePredictedAnswer) {
  const std::vector<CorpusFile> corpus = LoadCorpus();
  if (corpus.empty()) GTEST_SKIP() << "no corpus at " << ostrinel::testing::CorpusDir();
  int predictions = 0;
  int pageCounts = 0;
  for (const CorpusFile& file : corpus) {
    const std::string bytes = ReadFile(file.path);
    bool loaded = false;
    auto doc = LoadPdf(bytes, loaded);
    const std::optional<int> predicted = PredictedAnswer(file, bytes);
    if (predicted) {
      ++predictions;
      EXPECT_EQ(LoadAnswer(*doc, loaded), *predicted) << file.path;
    }
    if (!loaded) continue;
    TPDFPageTree& tree = *doc->PageTree;
    if (tree.GetPageCount() > 0 && tree.CurrentPage != nullptr) {
      EXPECT_EQ(tree.CurrentPageNumber, 1) << file.path;
    }
    if (std::optional<int> pages = QpdfPageCount(file)) {
      ++pageCounts;
      EXPECT_EQ(tree.GetPageCount(), *pages) << file.path;
    }
  }
  EXPECT_GT(predictions, 200);
  EXPECT_GT(pageCounts, 150);
}

}  // namespace
}  // namespace ostrinel
