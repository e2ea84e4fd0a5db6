// End to end over the real PDFs of the corpus: every file that loads is saved
// to a new file, and the reference tools judge the result against the source,
// as strictly as qpdf's verdict on the source allows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "structure/VovovODEStructure.h"
#include "support/Corpus.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "support/WrittenFileJudge.h"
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
using testing::TempDir;

using testing::CorpusFile;
using testing::HaveTool;
using testing::LoadCorpus;
using testing::PageCount;
using testing::RunTool;

bool Load(TPDFDocument& doc, const std::string& path) {
  TVovovODEMemoryStream stream(ReadFile(path));
  return doc.LoadFromStream(stream);
}

// What qpdf says of a file's encryption, opened with the empty password
// (the one judge of "the same encryption" the end-to-end tests share); empty
// when qpdf cannot read the file.
std::string EncryptionSummary(const std::string& path) {
  return testing::EncryptionFacts(path, "");
}

bool Unencrypted(const std::string& summary) {
  return summary.find("\"encrypted\": false") != std::string::npos;
}

std::string PdfText(const std::string& path) {
  return RunTool({"pdftotext", "-q", path, "-"}).out;
}

std::u16string Wide(const std::string& path) {
  return std::u16string(path.begin(), path.end());
}

// What the manifest records of a source: whether anyone knows its password,
// and else what qpdf --check made of it.
enum class Source {
  kPasswordUnknown,  // a user password nobody knows, or a public-key handler
  kClean,            // qpdf: no warning
  kWarnings,         // qpdf read it, with warnings
  kBroken,           // qpdf gave errors or crashed
};

Source Classify(const CorpusFile& file) {
  const std::string& password = file.Field("user_password");
  if (password == "required" || password.starts_with("n/a(unreadable)")) {
    return Source::kPasswordUnknown;
  }
  const std::string& check = file.Field("qpdf_check");
  if (check == "ok") return Source::kClean;
  if (check.starts_with("warnings")) return Source::kWarnings;
  return Source::kBroken;
}

// line without every " (offset N)" in it.
std::string WithoutOffsets(std::string line) {
  static const std::string kOffset = " (offset ";
  for (size_t at = line.find(kOffset); at != std::string::npos; at = line.find(kOffset, at)) {
    size_t end = at + kOffset.size();
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
    if (end < line.size() && line[end] == ')' && end > at + kOffset.size()) {
      line.erase(at, end + 1 - at);
    } else {
      at = end;
    }
  }
  return line;
}

// The errors qpdf --check reports of the file at path, one a line, without the
// file's name and the offsets, which differ between a source and its copy.
std::set<std::string> QpdfErrors(const testing::ToolResult& check, const std::string& path) {
  std::set<std::string> errors;
  std::istringstream lines(check.out + check.err);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("ERROR:")) continue;
    for (size_t at = line.find(path); at != std::string::npos; at = line.find(path)) {
      line.erase(at, path.size());
    }
    errors.insert(WithoutOffsets(line));
  }
  return errors;
}

// qpdf --check of a file saved from a source: clean of a clean source,
// readable of a source with warnings; of a broken source it is readable or
// finds no error the source did not have (damaged stream data is copied as
// it is).
void JudgeCheck(const CorpusFile& file, Source source, const std::string& saved) {
  const testing::ToolResult check = RunTool({"qpdf", "--check", saved});
  if (source == Source::kClean) {
    EXPECT_EQ(check.exit_code, testing::kQpdfOk) << check.out << check.err;
  } else if (source == Source::kWarnings) {
    EXPECT_TRUE(testing::QpdfRead(check.exit_code)) << check.out << check.err;
  } else if (source == Source::kBroken && !testing::QpdfRead(check.exit_code)) {
    const std::set<std::string> sourceErrors =
        QpdfErrors(RunTool({"qpdf", "--check", file.path}), file.path);
    for (const std::string& error : QpdfErrors(check, saved)) {
      EXPECT_TRUE(sourceErrors.contains(error)) << error;
    }
    EXPECT_NE(check.exit_code, -1) << "qpdf crashed on the saved file";
  }
}

// The judges' verdict on a file saved from source: qpdf checks it no worse
// than the source, and it has the source's pages, text and encryption.
// Of a broken source the judges may read nothing; then there is nothing to
// compare with.
void JudgeSaved(const CorpusFile& file, Source source, const std::string& saved) {
  JudgeCheck(file, source, saved);
  const std::string pages = PageCount(file.path);
  if (source != Source::kBroken || !pages.empty()) {
    EXPECT_EQ(PageCount(saved), pages);
  }
  const std::string text = PdfText(file.path);
  if (source != Source::kBroken || !text.empty()) {
    EXPECT_EQ(PdfText(saved), text);
  }
  const std::string encryption = EncryptionSummary(file.path);
  if (!encryption.empty()) {
    EXPECT_EQ(EncryptionSummary(saved), encryption);
  } else if (file.Field("encryption") == "no") {
    EXPECT_TRUE(Unencrypted(EncryptionSummary(saved))) << EncryptionSummary(saved);
  }
  // Whether the file still needs a password, as qpdf's exit status says.
  EXPECT_EQ(RunTool({"qpdf", "--requires-password", saved}).exit_code,
            RunTool({"qpdf", "--requires-password", file.path}).exit_code);
}

class SaveCorpusTest : public ::testing::TestWithParam<CorpusFile> {};

TEST_P(SaveCorpusTest, SavedFileKeepsPagesTextEncryptionAndValidity) {
  const CorpusFile& file = GetParam();
  for (const char* judge : {"qpdf", "pdfinfo", "pdftotext"}) {
    if (!HaveTool(judge)) GTEST_SKIP() << judge << " is not installed";
  }
  const Source source = Classify(file);
  TPDFDocument doc;
  if (!Load(doc, file.path)) {
    if (source == Source::kPasswordUnknown) GTEST_SKIP() << "needs a password nobody knows";
    // Refusing a file in which qpdf finds no page either is a clean answer;
    // every other file loads.
    EXPECT_FALSE(testing::QpdfFindsPages(file.path)) << "does not load";
    RecordProperty("outcome", "load refused");
    return;
  }
  TempDir dir;
  const std::string saved = (dir / "saved.pdf").string();
  if (!doc.SaveToFile(Wide(saved))) {
    // Only a file qpdf cannot read either may be refused, and a refused save
    // leaves no file behind.
    EXPECT_EQ(source, Source::kBroken) << "save failed";
    EXPECT_FALSE(std::filesystem::exists(saved));
    RecordProperty("outcome", "save refused");
    return;
  }
  JudgeSaved(file, source, saved);
  TPDFDocument reloaded;
  EXPECT_TRUE(Load(reloaded, saved));
}

// An object as qpdf shows it decrypted with the empty password: its strings,
// and a stream's decoded data; "(none)" when qpdf cannot show it.
std::string QpdfDecryptedObject(const std::string& path, int32_t number, bool stream) {
  std::vector<std::string> args = {"qpdf", "--password=", "--show-object=" + std::to_string(number)};
  if (stream) args.push_back("--filtered-stream-data");
  args.push_back(path);
  const testing::ToolResult shown = RunTool(args);
  return testing::QpdfRead(shown.exit_code) ? shown.out : "(none)";
}

// The text of the plain file qpdf decrypts from path with the empty password
// (poppler alone cannot open some encryptions qpdf repairs).
std::string DecryptedText(const std::string& path, const std::string& plain) {
  const testing::ToolResult decrypt = RunTool({"qpdf", "--password=", "--decrypt", path, plain});
  EXPECT_TRUE(testing::QpdfRead(decrypt.exit_code)) << path << ": " << decrypt.err;
  EXPECT_TRUE(Unencrypted(EncryptionSummary(plain))) << path;
  return PdfText(plain);
}

// qpdf decrypts the saved file with the empty password into a plain file
// with the text of the source's, and shows the information dictionary and
// the catalog's packet with the bytes the source has.
void JudgeByQpdfDecryption(TPDFDocument& doc, const std::string& source, const std::string& saved,
                           const TempDir& dir) {
  EXPECT_EQ(DecryptedText(saved, (dir / "saved-plain.pdf").string()),
            DecryptedText(source, (dir / "source-plain.pdf").string()));
  if (auto* info = PDFCast<TPDFIndRef>(doc.Trailer->GetValue("Info"))) {
    EXPECT_EQ(QpdfDecryptedObject(saved, info->GetObjectNumber(), false),
              QpdfDecryptedObject(source, info->GetObjectNumber(), false))
        << "information dictionary";
  }
  auto* catalog = PDFCast<TPDFDictionary>(doc.Trailer->GetValue("Root", true));
  auto* packet = catalog != nullptr ? PDFCast<TPDFIndRef>(catalog->GetValue("Metadata")) : nullptr;
  if (packet != nullptr) {
    EXPECT_EQ(QpdfDecryptedObject(saved, packet->GetObjectNumber(), true),
              QpdfDecryptedObject(source, packet->GetObjectNumber(), true))
        << "catalog packet";
  }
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
    JudgeByQpdfDecryption(doc, file.path, path, dir);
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
