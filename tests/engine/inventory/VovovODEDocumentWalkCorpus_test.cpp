// The finders walk the document for the names they read and leave the
// objects that cannot hold them unparsed. Over the real PDFs of the corpus,
// that must hide nothing: every kind finds the same, in the same order and
// the same places, as when every reachable object was parsed beforehand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/VovovODEDocument.h"
#include "helpers/DeepKinds.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "support/Corpus.h"
#include "support/ReadFile.h"
#include "support/VovovODEStream.h"

namespace ostrinel {
namespace {

// Each finding of every deep kind, one line each; empty when the file does
// not load.
std::string Findings(const std::string& bytes, bool parseEverythingFirst) {
  TPDFDocument doc;
  TVovovODEMemoryStream stream(bytes);
  if (!doc.LoadFromStream(stream)) return std::string();
  if (parseEverythingFirst) VisitReachableDictionaries(doc, [](const TPDFReachedDictionary&) {});
  std::vector<TPDFFinding> findings;
  for (const TPDFMetadataKind& kind : test::DeepKinds()) kind.Find(doc, findings);
  std::string lines;
  for (const TPDFFinding& f : findings) lines += f.Kind + " | " + f.Where + " | " + f.Detail + "\n";
  return lines;
}

TEST(DocumentWalkCorpusTest, ScannedObjectsHideNothingFromTheFinders) {
  std::vector<testing::CorpusFile> corpus = testing::LoadCorpus();
  if (corpus.empty()) GTEST_SKIP() << "corpus not found at " << testing::CorpusDir();
  int compared = 0;
  for (const testing::CorpusFile& file : corpus) {
    SCOPED_TRACE(file.path);
    std::string bytes = testing::ReadFile(file.path);
    std::string keyed = Findings(bytes, false);
    EXPECT_EQ(keyed, Findings(bytes, true));
    compared += !keyed.empty();
  }
  RecordProperty("files with findings", compared);
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace ostrinel
