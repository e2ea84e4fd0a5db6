// Every real file of the corpus loads with the answer its features predict,
// and a loaded file has the page count that qpdf finds.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <cstdlib>
#include <optional>
#include <string>

#include "document/VovovODEDocument.h"
#include "document/VovovODEPageTree.h"
#include "helpers/LoadedPdf.h"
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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f'; }

// Past the digits, then the blanks, that start at at in bytes; nothing when
// there is no digit at at.
std::optional<size_t> PastNumber(const std::string& bytes, size_t at) {
  const size_t end = bytes.size();
  if (at >= end || !IsDigit(bytes[at])) return std::nullopt;
  while (at < end && IsDigit(bytes[at])) ++at;
  while (at < end && IsBlank(bytes[at])) ++at;
  return at;
}

// The object number of the last "/Key N G R" between from and to in bytes;
// 0 when there is none. Names and references are never encrypted, so this
// reads an encrypted file as well as a plain one.
int LastReference(const std::string& bytes, const std::string& key, size_t from = 0,
                  size_t to = std::string::npos) {
  int number = 0;
  for (size_t at = bytes.find(key, from); at != std::string::npos && at < to;
       at = bytes.find(key, at + 1)) {
    size_t start = at + key.size();
    while (start < bytes.size() && IsBlank(bytes[start])) ++start;
    const std::optional<size_t> generation = PastNumber(bytes, start);
    const std::optional<size_t> r = generation ? PastNumber(bytes, *generation) : std::nullopt;
    if (r && *r < bytes.size() && bytes[*r] == 'R') number = std::atoi(bytes.c_str() + start);
  }
  return number;
}

// Where "N G obj" starts in bytes as a plain object; npos when the object is
// not written plainly (it lives in an object stream, or nowhere).
size_t PlainObjectAt(const std::string& bytes, int number) {
  const std::string digits = std::to_string(number);
  for (size_t at = bytes.find(digits); at != std::string::npos; at = bytes.find(digits, at + 1)) {
    const size_t after = at + digits.size();
    if ((at > 0 && IsDigit(bytes[at - 1])) || (after < bytes.size() && IsDigit(bytes[after]))) {
      continue;
    }
    const std::optional<size_t> generation = PastNumber(bytes, at);
    if (!generation || *generation == after) continue;  // no blank after N
    const std::optional<size_t> keyword = PastNumber(bytes, *generation);
    if (keyword && bytes.compare(*keyword, 3, "obj") == 0) return at;
  }
  return std::string::npos;
}

// Where a file that the engine cannot decrypt keeps its catalog and page
// tree root, read from the file's bytes rather than with the engine: plain
// objects (1), or inside object streams, which come out unreadable (2).
int AnswerWithoutDecryption(const std::string& bytes) {
  const int root = LastReference(bytes, "/Root");
  const size_t catalog = root > 0 ? PlainObjectAt(bytes, root) : std::string::npos;
  if (catalog == std::string::npos) return 2;
  const int pages = LastReference(bytes, "/Pages", catalog, bytes.find("endobj", catalog));
  return pages > 0 && PlainObjectAt(bytes, pages) != std::string::npos ? 1 : 2;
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
  // qpdf reports the files it cannot decrypt as errors; their structure is
  // read from the bytes instead.
  const bool locked = PasswordRequired(file) || EncryptionUnsupported(file);
  if (locked && !Rebuilt(file)) return AnswerWithoutDecryption(bytes);
  if (Damaged(file)) return std::nullopt;
  if (Rebuilt(file)) {
    const std::optional<int> pages = QpdfPageCount(file);
    if (!pages || *pages == 0 || locked) return std::nullopt;
    return 1;
  }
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
