// The deep-clean kinds over the real PDFs of the corpus: the earlier
// revisions found agree with the manifest, and after every removable kind is
// removed and the file rewritten, nothing of any kind is left but embedded
// files and data the removers leave alone on purpose ("not changed"). qpdf
// judges the written file: it reads it cleanly and finds none of the removed
// keys in it, and exiftool finds no metadata in its JPEG images, whatever the
// engine's own finders say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "document/VovovODEDocument.h"
#include "helpers/DeepCleanSteps.h"
#include "support/Corpus.h"
#include "support/DeepCleanQpdf.h"
#include "support/ImageMetadataExiftool.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

bool LeftOnPurpose(const TPDFFinding& finding) {
  return finding.Kind == "embedded-file" || finding.Detail.ends_with(kNotChangedDetail);
}

// qpdf --check's verdict as a rank: 0 clean, 1 warnings, 2 errors; the
// manifest gives the source's as "ok", "warnings..." or "errors".
int CheckRank(int exitCode) {
  return exitCode == testing::kQpdfOk ? 0 : exitCode == testing::kQpdfWarnings ? 1 : 2;
}
int CheckRank(const std::string& manifest) {
  return manifest.starts_with("ok") ? 0 : manifest.starts_with("warnings") ? 1 : 2;
}

// qpdf's verdict on the bytes written from source: a check no worse than the
// source's (skipped where the manifest marks qpdf's check slow), and nothing
// of the removed kinds left.
void JudgeWithQpdf(const testing::CorpusFile& source, const std::string& written) {
  const testing::TempDir dir;
  const std::string path = (dir / std::filesystem::path(source.path).filename().string()).string();
  std::ofstream(path, std::ios::binary) << written;
  const std::string& sourceCheck = source.Field("qpdf_check");
  if (sourceCheck.find("slow") == std::string::npos) {
    const testing::ToolResult check = testing::RunTool({"qpdf", "--check", path});
    EXPECT_LE(CheckRank(check.exit_code), CheckRank(sourceCheck))
        << "the source's check: " << sourceCheck << "\n" << check.out << check.err;
  }
  const testing::DeepCleanQpdf objects(path);
  ASSERT_TRUE(objects.Ok()) << objects.Said();
  for (const std::string& left : testing::DeepCleanLeftovers(objects)) {
    ADD_FAILURE() << "qpdf still finds " << left;
  }
  if (testing::HaveTool("exiftool")) {
    for (const std::string& left : testing::ImageMetadataLeftovers(path)) {
      ADD_FAILURE() << "exiftool still reads in an image " << left;
    }
  }
}

TEST(DeepCleanCorpusTest, RevisionsAgreeAndNothingIsLeftAfterTheClean) {
  std::vector<testing::CorpusFile> corpus = testing::LoadCorpus();
  if (corpus.empty()) GTEST_SKIP() << "corpus not found at " << testing::CorpusDir();
  if (!testing::HaveTool("qpdf")) GTEST_SKIP() << "qpdf not installed";
  int cleaned = 0;
  std::map<std::string, int> found;
  for (const testing::CorpusFile& file : corpus) {
    SCOPED_TRACE(file.path);
    TPDFDocument doc;
    if (!test::LoadDeepCleanDocument(doc, testing::ReadFile(file.path)) ||
        !doc.CanChangeObjects()) {
      continue;
    }
    int revisions = 0;
    for (const TPDFFinding& f : test::FindDeepKinds(doc)) {
      ++found[f.Kind];
      revisions += f.Kind == "earlier-revision";
    }
    if (file.Field("incremental_updates").find_first_not_of("0123456789") == std::string::npos) {
      EXPECT_EQ(std::to_string(revisions), file.Field("incremental_updates"));
    }
    const std::optional<std::string> written = test::RemoveDeepKindsAndSave(doc);
    if (!written) continue;
    TPDFDocument clean;
    ASSERT_TRUE(test::LoadDeepCleanDocument(clean, *written) && clean.CanChangeObjects());
    ++cleaned;
    for (const TPDFFinding& f : test::FindDeepKinds(clean)) {
      EXPECT_TRUE(LeftOnPurpose(f)) << f.Kind << " | " << f.Where << " | " << f.Detail;
    }
    JudgeWithQpdf(file, *written);
  }
  for (const auto& [kind, count] : found) RecordProperty(kind, count);
  RecordProperty("cleaned", cleaned);
  EXPECT_GT(cleaned, 0);
}

}  // namespace
}  // namespace ostrinel
