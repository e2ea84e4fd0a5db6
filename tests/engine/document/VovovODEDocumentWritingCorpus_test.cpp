// End to end over the real PDFs of the corpus: every file that qpdf opens
// without a password and that loads is saved to a new file, and the reference
// tools judge the result against the source.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "engine/support/TempDir.h"
#include "structure/VovovODEStructure.h"
#include "support/Corpus.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/VovovODEStream.h"

namespace ostrinel::testing {

// Test listings name a corpus file by its path.
void PrintTo(const CorpusFile& file, std::ostream* out) {
  *out << file.path.substr(file.path.rfind('/') + 1);
}

}  // namespace ostrinel::testing

namespace ostrinel {
namespace {

using testing::ReadFile;

using testing::CorpusFile;
using testing::HaveTool;
using testing::LoadCorpus;
using testing::PageCount;
using testing::RunTool;

bool Load(TPDFDocument& doc, const std::string& path) {
  TVovovODEMemoryStream stream(ReadFile(path));
  return doc.LoadFromStream(stream);
}

// The value after "label:" in a tool's output, trimmed; empty when absent.
std::string LineValue(const std::string& output, const std::string& label) {
  size_t at = output.find(label);
  if (at == std::string::npos) return std::string();
  size_t end = output.find('\n', at);
  std::string value = output.substr(at + label.size(), end - at - label.size());
  size_t first = value.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : value.substr(first);
}

// What qpdf says of a file's encryption: the methods and the revision.
std::string EncryptionSummary(const std::string& path) {
  std::string out = RunTool({"qpdf", "--show-encryption", path}).out;
  if (out.find("File is not encrypted") != std::string::npos) return "none";
  return "R " + LineValue(out, "R =") + ", " + LineValue(out, "stream encryption method:") + ", " +
         LineValue(out, "string encryption method:");
}

class SaveCorpusTest : public ::testing::TestWithParam<CorpusFile> {};

TEST_P(SaveCorpusTest, SavedFileKeepsPagesEncryptionAndValidity) {
  const CorpusFile& file = GetParam();
  if (!HaveTool("qpdf") || !HaveTool("pdfinfo")) GTEST_SKIP() << "reference tools missing";
  if (file.Field("qpdf_check").starts_with("crash")) GTEST_SKIP() << "qpdf cannot judge it";
  if (RunTool({"qpdf", "--show-encryption", file.path}).exit_code != testing::kQpdfOk) {
    GTEST_SKIP() << "qpdf needs a password";
  }
  TPDFDocument doc;
  if (!Load(doc, file.path)) GTEST_SKIP() << "does not load";

  TempDir dir;
  const std::string saved = (dir / "saved.pdf").string();
  ASSERT_TRUE(doc.SaveToFile(std::u16string(saved.begin(), saved.end())));

  ostrinel::testing::ToolResult check = RunTool({"qpdf", "--check", saved});
  const std::string& sourceCheck = file.Field("qpdf_check");
  if (sourceCheck == "ok" || sourceCheck.starts_with("warnings")) {
    EXPECT_NE(check.exit_code, testing::kQpdfErrors) << check.out << check.err;
  }
  EXPECT_EQ(PageCount(saved), PageCount(file.path));
  EXPECT_EQ(EncryptionSummary(saved), EncryptionSummary(file.path));
  TPDFDocument reloaded;
  EXPECT_TRUE(Load(reloaded, saved));
}

std::string PdfText(const std::string& path) {
  return RunTool({"pdftotext", "-q", path, "-"}).out;
}

std::u16string Wide(const std::string& path) {
  return std::u16string(path.begin(), path.end());
}

// Encrypted files that open with the empty password: every object is
// decrypted in memory before the save, so every one is encrypted again on
// the way out. The saved file must give the same text to pdftotext, and the
// same decrypted objects to the engine, as its source.
TEST(SaveEncryptedCorpusTest, DecryptedObjectsAreEncryptedAgain) {
  const std::vector<CorpusFile> corpus = LoadCorpus();
  if (corpus.empty()) GTEST_SKIP() << "no corpus at " << testing::CorpusDir();
  if (!HaveTool("qpdf") || !HaveTool("pdftotext")) GTEST_SKIP() << "reference tools missing";
  int saved = 0;
  for (const CorpusFile& file : corpus) {
    if (file.Field("user_password") != "empty") continue;
    TPDFDocument doc;
    if (!Load(doc, file.path) || doc.GetEncryptionState() != 1) continue;
    SCOPED_TRACE(file.path);
    auto* encrypt = PDFCast<TPDFIndRef>(doc.Trailer->GetValue("Encrypt"));
    int32_t encryptNumber = encrypt != nullptr ? encrypt->GetObjectNumber() : -1;
    for (size_t i = 0; i < doc.IndObjs.size(); ++i) {
      if (doc.IndObjs[i]->ObjectNumber != encryptNumber) doc.IndObjs[i]->Decrypt();
    }
    TempDir dir;
    const std::string path = (dir / "saved.pdf").string();
    ASSERT_TRUE(doc.SaveToFile(Wide(path)));
    ++saved;
    EXPECT_NE(RunTool({"qpdf", "--check", path}).exit_code, testing::kQpdfErrors);
    EXPECT_EQ(EncryptionSummary(path), EncryptionSummary(file.path));
    EXPECT_EQ(PdfText(path), PdfText(file.path));
    TPDFDocument reloaded;
    ASSERT_TRUE(Load(reloaded, path));
    for (const auto& obj : reloaded.IndObjs) {
      TPDFIndObj* source = doc.FindIndObj(obj->ObjectNumber);
      if (source == nullptr || obj->ObjectNumber == encryptNumber) continue;
      obj->Decrypt();
      // Encrypted in memory by the save; decrypt it again to compare.
      source->Decrypt();
      EXPECT_EQ(obj->GetObject()->Serialize(), source->GetObject()->Serialize())
          << "object " << obj->ObjectNumber;
    }
  }
  RecordProperty("saved", saved);
  EXPECT_GT(saved, 0) << "no encrypted file with an empty user password in the corpus";
}

std::string TestName(const ::testing::TestParamInfo<CorpusFile>& info) {
  std::string name = std::to_string(info.index) + "_";
  std::string base = info.param.path.substr(info.param.path.rfind('/') + 1);
  for (char c : base.substr(0, base.rfind('.')))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, SaveCorpusTest, ::testing::ValuesIn(LoadCorpus()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SaveCorpusTest);

}  // namespace
}  // namespace ostrinel
