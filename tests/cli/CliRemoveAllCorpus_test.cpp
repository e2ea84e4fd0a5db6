// `ostrinel remove --all` run as a user runs it over every corpus file: each
// file it reports as cleaned holds no document information and no XMP that
// exiftool reads (a PDF/A or PDF/UA claim aside), qpdf --check finds nothing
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

// Tags that exiftool reads from places other than the information dictionary
// and the catalog packet, by the kind of the inventory that removes them. A
// build without that kind cannot remove them; the catalog packet is then
// checked through the program's own show instead.
const std::map<std::string, std::string> kDeepTags = {
    {"PDF:ContainerVersion", "piece-info"},
    {"PDF:CreatorVersion", "piece-info"},
    {"XMP-", "object-xmp"},
};

// The kind that removes tag when it lies deeper than the catalog; empty for
// information and catalog-packet tags.
std::string DeepKind(const std::string& tag) {
  for (const auto& [prefix, kind] : kDeepTags) {
    if (tag.starts_with(prefix)) return kind;
  }
  return std::string();
}

// A claim the remove keeps on purpose.
bool IsConformanceClaim(const std::string& tag) {
  return tag.starts_with("XMP-pdfaid:") || tag.starts_with("XMP-pdfuaid:");
}

// How bad qpdf's verdict is: clean, warnings, errors.
int QpdfRank(int exitCode) {
  if (exitCode == testing::kQpdfOk) return 0;
  if (exitCode == testing::kQpdfWarnings) return 1;
  return 2;
}

// What the judges say of one file.
struct Judged {
  std::string pages;
  std::string text;
  std::string encryption;
  int qpdf_rank = 2;
};

Judged Judge(const std::string& path) {
  Judged judged;
  judged.pages = testing::PageCount(path);
  judged.text = RunTool({"pdftotext", "-q", path, "-"}).out;
  judged.encryption = RunTool({"qpdf", "--show-encryption", path}).out;
  judged.qpdf_rank = QpdfRank(RunTool({"qpdf", "--check", path}).exit_code);
  return judged;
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
  std::vector<std::string> plan = {OSTRINEL_CLI_PROGRAM, "remove", "--dry-run", "--all"};
  plan.insert(plan.end(), copies_.begin(), copies_.end());
  const std::string planned = RunTool(plan).out;
  const std::string messages = Run({"remove", "--all"});
  std::vector<std::string> cleaned;
  for (size_t i = 0; i < copies_.size(); ++i) {
    if (messages.find(copies_[i] + ": " + kRemoved + "\n") == std::string::npos) {
      EXPECT_TRUE(ReadFile(copies_[i]) == ReadFile(corpus_[i].path))
          << copies_[i] << " was changed though not cleaned";
      continue;
    }
    cleaned.push_back(copies_[i]);
    const Judged source = Judge(corpus_[i].path);
    const Judged copy = Judge(copies_[i]);
    // Some damaged sources that the engine repairs, no judge can read: there is
    // nothing to compare the copy with.
    if (!source.pages.empty()) {
      EXPECT_EQ(copy.pages, source.pages) << copies_[i];
      EXPECT_TRUE(copy.text == source.text) << copies_[i] << ": the text changed";
    }
    if (!source.encryption.empty()) {
      EXPECT_EQ(copy.encryption, source.encryption) << copies_[i];
    }
    EXPECT_LE(copy.qpdf_rank, source.qpdf_rank) << copies_[i] << ": qpdf --check finds more";
  }
  EXPECT_GT(cleaned.size(), copies_.size() / 2);

  std::vector<std::string> argv = {"exiftool", "-a", "-G1", "-json", "-PDF:all", "-XMP:all"};
  argv.insert(argv.end(), cleaned.begin(), cleaned.end());
  const std::optional<JsonValue> read = testing::ParseJson(RunTool(argv).out);
  ASSERT_TRUE(read);
  std::vector<std::string> show = {OSTRINEL_CLI_PROGRAM, "show", "--json"};
  show.insert(show.end(), cleaned.begin(), cleaned.end());
  const std::optional<JsonValue> shown = testing::ParseJson(RunTool(show).out);
  ASSERT_TRUE(shown);
  std::map<std::string, std::string> packets;  // by file
  for (const JsonValue& item : shown->items) {
    const JsonValue* packet = item.Find("packet");
    packets[item.Find("file")->text] = packet != nullptr ? packet->text : "(not opened)";
  }
  for (const JsonValue& entry : read->items) {
    const std::string file = entry.Find("SourceFile")->text;
    for (const auto& [tag, value] : entry.members) {
      if (!tag.starts_with("PDF:") && !tag.starts_with("XMP-")) continue;
      if (kStructureTags.contains(tag) || IsConformanceClaim(tag)) continue;
      const std::string deep = DeepKind(tag);
      if (!deep.empty() && planned.find(deep) == std::string::npos) {
        // Out of this build's reach; the catalog packet itself must be gone.
        const std::string& packet = packets[file];
        EXPECT_TRUE(packet == "<none-metadata/>" || packet.find("pdfaid") != std::string::npos ||
                    packet.find("pdfuaid") != std::string::npos)
            << file << " keeps its catalog packet";
        continue;
      }
      ADD_FAILURE() << file << " still holds " << tag << " = " << value.text;
    }
  }
}

}  // namespace
}  // namespace ostrinel
