// End to end over the real PDFs of the corpus: every file that qpdf opens
// without a password and that loads is saved to a new file, and the reference
// tools judge the result against the source.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "engine/support/TempDir.h"
#include "structure/VovovODEStructure.h"
#include "support/Corpus.h"
#include "support/RunTool.h"

namespace {

using ostrinel::testing::CorpusFile;
using ostrinel::testing::HaveTool;
using ostrinel::testing::LoadCorpus;
using ostrinel::testing::RunTool;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Loads path into doc as the loading driver does; true when the catalog and
// its page tree are reachable.
bool Load(TPDFDocument& doc, const std::string& path) {
  doc.FileData = ReadFile(path);
  size_t header = doc.FileData.substr(0, 1024).find("%PDF-");
  if (header == std::string::npos) return false;
  doc.Version = doc.FileData.substr(header + 5, 3);
  doc.ReadXRef();
  doc.BuildIndObjList();
  doc.SetPassword("");
  auto* catalog = PDFCast<TPDFDictionary>(doc.Trailer->GetValue("Root", true));
  return catalog != nullptr && PDFCast<TPDFDictionary>(catalog->GetValue("Pages", true));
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

std::string PageCount(const std::string& path) {
  return LineValue(RunTool({"pdfinfo", path}).out, "Pages:");
}

class SaveCorpusTest : public ::testing::TestWithParam<CorpusFile> {};

TEST_P(SaveCorpusTest, SavedFileKeepsPagesEncryptionAndValidity) {
  const CorpusFile& file = GetParam();
  if (!HaveTool("qpdf") || !HaveTool("pdfinfo")) GTEST_SKIP() << "reference tools missing";
  if (file.Field("qpdf_check").starts_with("crash")) GTEST_SKIP() << "qpdf cannot judge it";
  if (RunTool({"qpdf", "--show-encryption", file.path}).exit_code != 0) {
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
    EXPECT_NE(check.exit_code, 2) << check.out << check.err;
  }
  EXPECT_EQ(PageCount(saved), PageCount(file.path));
  EXPECT_EQ(EncryptionSummary(saved), EncryptionSummary(file.path));
  TPDFDocument reloaded;
  EXPECT_TRUE(Load(reloaded, saved));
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
