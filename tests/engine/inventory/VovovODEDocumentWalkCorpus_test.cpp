// The finders walk the document for the names they read and leave the
// objects that cannot hold them unparsed. Over the real PDFs of the corpus,
// that must hide nothing: every kind finds the same, in the same order and
// the same places, as when every reachable object was parsed beforehand, and
// as when the walks share what they learn.
#include <gtest/gtest.h>

#include <memory>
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

// How the finders walk: over scans, over objects all parsed beforehand, or
// down the order a walk memo keeps for them (as an inventory does).
enum class TWalks { kScans, kParsed, kMemo };

// Each finding of every deep kind, one line each; empty when the file does
// not load.
std::string Findings(const std::string& bytes, TWalks walks) {
  TPDFDocument doc;
  TVovovODEMemoryStream stream(bytes);
  if (!doc.LoadFromStream(stream)) return std::string();
  if (walks == TWalks::kParsed) {
    VisitReachableDictionaries(doc, [](const TPDFReachedDictionary&) {});
  }
  std::unique_ptr<TPDFWalkMemoScope> memo;
  if (walks == TWalks::kMemo) memo = std::make_unique<TPDFWalkMemoScope>(doc);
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
    std::string keyed = Findings(bytes, TWalks::kScans);
    EXPECT_EQ(keyed, Findings(bytes, TWalks::kParsed));
    EXPECT_EQ(keyed, Findings(bytes, TWalks::kMemo));
    compared += !keyed.empty();
  }
  RecordProperty("files with findings", compared);
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace ostrinel
