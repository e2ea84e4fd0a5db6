// Every object that qpdf lists as in use in a real file must be found where
// qpdf finds it and must parse.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "helpers/LoadedPdf.h"
#include "structure/VovovODEStructure.h"
#include "support/Corpus.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"

namespace ostrinel {
namespace {

using testing::ReadFile;

using ostrinel::testing::CorpusFile;
using ostrinel::testing::LoadCorpus;
using ostrinel::testing::RunTool;

struct QpdfEntry {
  int32_t number = 0;
  int32_t generation = 0;
  bool compressed = false;
  int64_t offset = 0;  // or the object stream's number
};

// The entries of "qpdf --show-xref"; of several generations of a number,
// the highest, which the newest section holds.
std::map<int32_t, QpdfEntry> ParseShowXRef(const std::string& text) {
  std::map<int32_t, QpdfEntry> entries;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    QpdfEntry entry;
    long long offset = 0;
    if (std::sscanf(line.c_str(), "%d/%d: uncompressed; offset = %lld", &entry.number,
                    &entry.generation, &offset) == 3) {
      entry.compressed = false;
    } else if (std::sscanf(line.c_str(), "%d/%d: compressed; stream = %lld", &entry.number,
                           &entry.generation, &offset) == 3) {
      entry.compressed = true;
    } else {
      continue;
    }
    entry.offset = offset;
    auto [slot, added] = entries.emplace(entry.number, entry);
    if (!added && slot->second.generation < entry.generation) slot->second = entry;
  }
  return entries;
}

bool HasCatalog(TPDFDocument& doc) {
  return PDFCast<TPDFDictionary>(doc.Trailer->GetValue("Root", true)) != nullptr;
}

// Reads the cross-reference data, lists the objects and offers the empty
// password before any object stream is read, as loading does. Reads once more
// without the bytes before "%PDF-" when the first read fails or finds no
// catalog: offsets then count from the header.
std::unique_ptr<TPDFDocument> OpenObjects(const std::string& bytes, bool& read) {
  auto open = [&read](const std::string& data) {
    auto doc = test::ListObjects(data, read);
    doc->SetPassword("");
    return doc;
  };
  auto doc = open(bytes);
  size_t header = bytes.find("%PDF-");
  if ((!read || !HasCatalog(*doc)) && header != std::string::npos && header > 0) {
    doc = open(bytes.substr(header));
  }
  return doc;
}

// True when a null object is right for number: qpdf reads it as null too,
// or it is a cross-reference stream (found by qpdf through "startxref" even
// where its entry points elsewhere; no document object refers to it).
bool NullIsRight(const std::string& path, int32_t number) {
  auto result = RunTool({"qpdf", "--show-object=" + std::to_string(number), path});
  return result.out.rfind("null", 0) == 0 || result.out.find("/Type /XRef") != std::string::npos;
}

// What is wrong with obj as qpdf describes it; empty when nothing is.
std::string CheckObject(TPDFDocument& doc, const QpdfEntry& entry, const CorpusFile& file) {
  TPDFIndObj* obj = doc.FindIndObj(entry.number);
  std::string where = "object " + std::to_string(entry.number) + ": ";
  if (obj == nullptr) return where + "not found";
  if (obj->InObjectStream != entry.compressed) return where + "compressed differs";
  if (entry.compressed && obj->StreamObjectNumber != entry.offset) return where + "stream differs";
  if (!entry.compressed && obj->TextOffset != entry.offset) return where + "offset differs";
  // Object streams of an encryption the engine cannot handle stay sealed.
  if (entry.compressed && doc.GetEncryptionState() != 0 && doc.AcceptedPassword.empty()) return "";
  TPDFObject* parsed = obj->GetObject();
  if (parsed == nullptr) return where + "not parsed";
  if (parsed->Kind() == TPDFNull::kKind && !NullIsRight(file.path, entry.number)) {
    return where + "parsed as null";
  }
  return "";
}

// Every object qpdf lists is found where qpdf finds it and parses; no other
// object is listed (a free entry of a newer section deletes an older one).
TEST(DocumentCorpusTest, FindsAndParsesEveryObjectQpdfListsAndNoOther) {
  std::vector<CorpusFile> corpus = LoadCorpus();
  if (corpus.empty()) GTEST_SKIP() << "no corpus at " << ostrinel::testing::CorpusDir();
  int checked = 0;
  for (const CorpusFile& file : corpus) {
    auto xref = RunTool({"qpdf", "--show-xref", file.path});
    if (!testing::QpdfRead(xref.exit_code)) continue;
    std::string bytes = ReadFile(file.path);
    bool read = false;
    auto doc = OpenObjects(bytes, read);
    // Damaged files that qpdf reconstructs only have to load without harm.
    if (file.Field("qpdf_check") != "ok") continue;
    ++checked;
    EXPECT_TRUE(read) << file.path;
    if (!read) continue;
    int problems = 0;
    const std::map<int32_t, QpdfEntry> listed = ParseShowXRef(xref.out);
    for (const auto& [number, entry] : listed) {
      std::string problem = CheckObject(*doc, entry, file);
      if (!problem.empty() && ++problems <= 3) ADD_FAILURE() << file.path << ": " << problem;
    }
    for (const auto& obj : doc->IndObjs) {
      if (!listed.contains(obj->ObjectNumber) && ++problems <= 3) {
        ADD_FAILURE() << file.path << ": object " << obj->ObjectNumber << " is not in use";
      }
    }
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace ostrinel
