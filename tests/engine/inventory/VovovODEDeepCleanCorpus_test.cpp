// The deep-clean kinds over the real PDFs of the corpus: the earlier
// revisions found agree with the manifest, and after every removable kind is
// removed and the file rewritten, nothing of any kind is left but embedded
// files and data the removers leave alone on purpose ("not changed").
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/VovovODEDocument.h"
#include "inventory/VovovODEImageMetadata.h"
#include "helpers/DeepKinds.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "support/Corpus.h"
#include "support/ReadFile.h"
#include "support/VovovODEStream.h"

namespace ostrinel {

namespace {

using test::DeepKinds;

bool Load(TPDFDocument& doc, const std::string& bytes) {
  TVovovODEMemoryStream stream(bytes);
  return doc.LoadFromStream(stream) && doc.CanChangeObjects();
}

std::vector<TPDFFinding> FindAll(TPDFDocument& doc) {
  std::vector<TPDFFinding> findings;
  for (const TPDFMetadataKind& kind : DeepKinds()) kind.Find(doc, findings);
  return findings;
}

bool LeftOnPurpose(const TPDFFinding& finding) {
  return finding.Kind == "embedded-file" || finding.Detail.ends_with(kNotChangedDetail);
}

TEST(DeepCleanCorpusTest, RevisionsAgreeAndNothingIsLeftAfterTheClean) {
  std::vector<testing::CorpusFile> corpus = testing::LoadCorpus();
  if (corpus.empty()) GTEST_SKIP() << "corpus not found at " << testing::CorpusDir();
  int cleaned = 0;
  std::map<std::string, int> found;
  for (const testing::CorpusFile& file : corpus) {
    SCOPED_TRACE(file.path);
    TPDFDocument doc;
    if (!Load(doc, testing::ReadFile(file.path))) continue;
    std::vector<TPDFFinding> before = FindAll(doc);
    int revisions = 0;
    for (const TPDFFinding& f : before) {
      ++found[f.Kind];
      revisions += f.Kind == "earlier-revision";
    }
    if (file.Field("incremental_updates").find_first_not_of("0123456789") == std::string::npos) {
      EXPECT_EQ(std::to_string(revisions), file.Field("incremental_updates"));
    }
    for (const TPDFMetadataKind& kind : DeepKinds()) {
      if (kind.Remove != nullptr) {
        EXPECT_TRUE(kind.Remove(doc)) << kind.Kind;
      }
    }
    TVovovODEMemoryStream saved;
    if (!doc.SaveToStream(saved)) continue;
    TPDFDocument clean;
    ASSERT_TRUE(Load(clean, saved.Data()));
    ++cleaned;
    for (const TPDFFinding& f : FindAll(clean)) {
      EXPECT_TRUE(LeftOnPurpose(f)) << f.Kind << " | " << f.Where << " | " << f.Detail;
    }
  }
  for (const auto& [kind, count] : found) RecordProperty(kind, count);
  RecordProperty("cleaned", cleaned);
  EXPECT_GT(cleaned, 0);
}

}  // namespace
}  // namespace ostrinel
