// `ostrinel remove --all` run as a user runs it over every corpus file: each
// file it reports as cleaned holds no document information and no XMP that
// exiftool reads (a PDF/A, PDF/UA or PDF/X claim aside), qpdf --check finds nothing
// it did not find in the source, and the pages, their text and the encryption
// are those of the source. A file it does not clean, and every file of a dry
// run, stays byte for byte as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/Corpus.h"
#include "support/CorpusCliTest.h"
#include "support/Json.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/WrittenFileJudge.h"

namespace ostrinel {
namespace {

using testing::JsonValue;
using testing::ReadFile;
using testing::RunTool;

const std::string kRemoved = "Clear Metadata Information Finished!";

// exiftool's PDF tags that describe the file's structure, its reading
// settings, its forms and its signatures (which a clean must not break), not
// what its information dictionary says.
const std::set<std::string> kStructureTags = {
    "PDF:PDFVersion",         "PDF:Linearized",           "PDF:PageCount",
    "PDF:Encryption",         "PDF:UserAccess",           "PDF:HasXFA",
    "PDF:Language",           "PDF:PageLayout",           "PDF:PageMode",
    "PDF:TaggedPDF",          "PDF:ModificationPermissions", "PDF:UsageRightsMessage",
    "PDF:AnnotationUsageRights", "PDF:DocumentUsageRights", "PDF:EmbeddedFileUsageRights",
    "PDF:FormUsageRights",    "PDF:SignatureUsageRights", "PDF:SigningAuthority",
    "PDF:SigningDate",        "PDF:SigningReason",        "PDF:SigningLocation"};

// A claim the remove keeps on purpose; /Trapped only beside a PDF/X version.
bool IsConformanceClaim(const std::string& tag, const JsonValue& entry) {
  return tag.starts_with("XMP-pdfaid:") || tag.starts_with("XMP-pdfuaid:") ||
         tag.starts_with("XMP-pdfxid:") || tag == "PDF:GTS_PDFXVersion" ||
         tag == "PDF:GTS_PDFXConformance" ||
         (tag == "PDF:Trapped" && entry.Find("PDF:GTS_PDFXVersion") != nullptr);
}

// The metadata tags exiftool reads in each of paths: every PDF and XMP tag
// that is no structure tag and no conformance claim, by file.
std::map<std::string, std::map<std::string, std::string>> MetadataTags(
    const std::vector<std::string>& paths) {
  std::vector<std::string> argv = {"exiftool", "-a", "-G1", "-json", "-PDF:all", "-XMP:all"};
  argv.insert(argv.end(), paths.begin(), paths.end());
  const std::optional<JsonValue> read = testing::ParseJson(RunTool(argv).out);
  if (!read) ADD_FAILURE() << "exiftool gives no JSON";
  std::map<std::string, std::map<std::string, std::string>> tags;
  for (const JsonValue& entry : read ? read->items : std::vector<JsonValue>{}) {
    std::map<std::string, std::string>& found = tags[entry.Find("SourceFile")->text];
    for (const auto& [tag, value] : entry.members) {
      if (!tag.starts_with("PDF:") && !tag.starts_with("XMP-")) continue;
      if (kStructureTags.contains(tag) || IsConformanceClaim(tag, entry)) continue;
      found[tag] = value.text;
    }
  }
  return tags;
}

class CliRemoveAllCorpusTest : public testing::CorpusCliTest {
 protected:
  CliRemoveAllCorpusTest() : CorpusCliTest({"exiftool", "qpdf", "pdftotext", "pdfinfo"}) {}

  void SetUp() override {
    CorpusCliTest::SetUp();
    if (IsSkipped()) return;
    for (const testing::CorpusFile& file : corpus_) {
      const std::filesystem::path copy = dir_ / std::filesystem::path(file.path).filename();
      std::filesystem::copy_file(file.path, copy);
      std::filesystem::permissions(copy, std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
      copies_.push_back(copy.string());
    }
  }

  // Runs the program with args and then every copy; gives its standard error.
  std::string Run(std::vector<std::string> args) const {
    args.insert(args.begin(), OSTRINEL_CLI_PROGRAM);
    args.insert(args.end(), copies_.begin(), copies_.end());
    return RunTool(args).err;
  }

  std::vector<std::string> copies_;
};

TEST_F(CliRemoveAllCorpusTest, DryRunWritesNothing) {
  Run({"remove", "--dry-run", "--all"});
  Run({"remove", "--dry-run"});
  for (size_t i = 0; i < copies_.size(); ++i) {
    EXPECT_TRUE(ReadFile(copies_[i]) == ReadFile(corpus_[i].path)) << copies_[i];
  }
}

TEST_F(CliRemoveAllCorpusTest, RemoveAllLeavesNoMetadataAndTheSameDocument) {
  // The signed files of the corpus are cleaned too (without the option they are refused).
  const std::string messages = Run({"remove", "--all", "--break-signatures"});
  std::vector<std::string> cleaned, sources;
  testing::JudgeOptions judged;
  judged.sourceMayBeUnreadable = true;
  for (size_t i = 0; i < copies_.size(); ++i) {
    if (messages.find(copies_[i] + ": " + kRemoved + "\n") == std::string::npos) {
      EXPECT_TRUE(ReadFile(copies_[i]) == ReadFile(corpus_[i].path))
          << copies_[i] << " was changed though not cleaned";
      continue;
    }
    cleaned.push_back(copies_[i]);
    sources.push_back(corpus_[i].path);
    EXPECT_EQ(testing::JudgeWrittenFile(corpus_[i].path, copies_[i], judged), "") << copies_[i];
    EXPECT_PRED1(testing::EmptyOrClaimsOnly, testing::CatalogPacket(copies_[i], ""))
        << copies_[i] << " keeps its catalog packet";
  }
  EXPECT_GT(cleaned.size(), copies_.size() / 2);

  // Whatever exiftool reads in a source, from its information dictionary, its
  // packets or its pieces, must be gone from the clean copy; nothing may come.
  std::map<std::string, std::map<std::string, std::string>> before = MetadataTags(sources);
  std::map<std::string, std::map<std::string, std::string>> after = MetadataTags(cleaned);
  for (size_t i = 0; i < cleaned.size(); ++i) {
    for (const auto& [tag, value] : after[cleaned[i]]) {
      const bool fromSource = before[sources[i]].contains(tag);
      ADD_FAILURE() << cleaned[i] << " still holds " << tag << " = " << value
                    << (fromSource ? "" : " (not in the source)");
    }
  }
  int demanded = 0;
  for (const auto& [source, tags] : before) demanded += static_cast<int>(tags.size());
  EXPECT_GT(demanded, 0) << "exiftool reads no metadata in any source";
}

}  // namespace
}  // namespace ostrinel
