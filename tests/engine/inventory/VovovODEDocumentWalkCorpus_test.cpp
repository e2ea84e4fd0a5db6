// The finders walk the document for the names they read and leave the
// objects that cannot hold them unparsed. Over the real PDFs of the corpus,
// that must hide nothing: every kind finds the same, in the same order and
// the same places, as when every reachable object was parsed beforehand, and
// as when the walks share what they learn; and the finders whose keys qpdf
// can see find as many places as qpdf's own objects show.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/VovovODEDocument.h"
#include "helpers/DeepCleanSteps.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "support/Corpus.h"
#include "support/DeepCleanQpdf.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"

namespace ostrinel {
namespace {

// How the finders walk: over scans, over objects all parsed beforehand, or
// down the order a walk memo keeps for them (as an inventory does).
enum class TWalks { kScans, kParsed, kMemo };

// Every finding of every deep kind; nothing when the file does not load.
std::optional<std::vector<TPDFFinding>> Findings(const std::string& bytes, TWalks walks) {
  TPDFDocument doc;
  if (!test::LoadDeepCleanDocument(doc, bytes)) return std::nullopt;
  if (walks == TWalks::kParsed) {
    VisitReachableDictionaries(doc, [](const TPDFReachedDictionary&) {});
  }
  std::unique_ptr<TPDFWalkMemoScope> memo;
  if (walks == TWalks::kMemo) memo = std::make_unique<TPDFWalkMemoScope>(doc);
  return test::FindDeepKinds(doc);
}

std::string Lines(const std::optional<std::vector<TPDFFinding>>& findings) {
  return findings ? test::FindingLines(*findings) : std::string();
}

// The places of each kind whose keys qpdf's objects show (DeepCleanLeftovers),
// as qpdf counts them and as the findings do. unreferenced-object is left
// out: its finder reports only objects that hold text or a stream.
std::map<std::string, std::pair<int, int>> CountsBesideQpdf(
    const testing::DeepCleanQpdf& objects, const std::vector<TPDFFinding>& findings) {
  std::map<std::string, std::pair<int, int>> counts;
  for (const char* kind : {"object-xmp", "piece-info", "thumbnail", "annotation-author",
                           "annotation-date"}) {
    counts[kind] = {0, 0};
  }
  for (const std::string& place : testing::DeepCleanLeftovers(objects)) {
    auto known = counts.find(place.substr(0, place.find(' ')));
    if (known != counts.end()) ++known->second.first;
  }
  for (const TPDFFinding& f : findings) {
    auto known = counts.find(f.Kind);
    if (known != counts.end()) ++known->second.second;
  }
  return counts;
}

TEST(DocumentWalkCorpusTest, ScannedObjectsHideNothingFromTheFinders) {
  std::vector<testing::CorpusFile> corpus = testing::LoadCorpus();
  if (corpus.empty()) GTEST_SKIP() << "corpus not found at " << testing::CorpusDir();
  if (!testing::HaveTool("qpdf")) GTEST_SKIP() << "qpdf not installed";
  int compared = 0;
  int judged = 0;
  for (const testing::CorpusFile& file : corpus) {
    SCOPED_TRACE(file.path);
    std::string bytes = testing::ReadFile(file.path);
    const std::optional<std::vector<TPDFFinding>> scanned = Findings(bytes, TWalks::kScans);
    const std::string keyed = Lines(scanned);
    EXPECT_EQ(keyed, Lines(Findings(bytes, TWalks::kParsed)));
    EXPECT_EQ(keyed, Lines(Findings(bytes, TWalks::kMemo)));
    compared += !keyed.empty();
    const testing::DeepCleanQpdf objects(file.path);
    if (!scanned || !objects.Ok()) continue;
    ++judged;
    for (const auto& [kind, count] : CountsBesideQpdf(objects, *scanned)) {
      EXPECT_EQ(count.second, count.first) << kind << ": found by the engine, shown by qpdf";
    }
  }
  RecordProperty("files with findings", compared);
  RecordProperty("files judged by qpdf", judged);
  EXPECT_GT(compared, 0);
  EXPECT_GT(judged, 0);
}

}  // namespace
}  // namespace ostrinel
