// `ostrinel remove --all`, run as a user runs it, on a generated file that
// holds every kind of metadata and over the corpus, with exiftool, qpdf and
// poppler as judges: nothing of a removed kind is left anywhere, attachments
// stay, and every page looks as it did.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "helpers/EveryKindPdf.h"
#include "support/Corpus.h"
#include "support/Json.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::JsonValue;
using testing::RunTool;
using testing::TempDir;

// Rendering resolution of the corpus check: low, as only equality counts,
// yet enough that a lost glyph or image changes pixels.
constexpr const char* kCorpusDpi = "40";
// Corpus files with more objects are left to the engine's own corpus test:
// the debug program and the judges would take minutes over them.
constexpr long kMaxCorpusObjects = 10000;
// The kinds the program reports for a file: each finding's "kind".
std::multiset<std::string> ShownKinds(const std::string& path) {
  std::multiset<std::string> kinds;
  std::optional<JsonValue> shown =
      testing::ParseJson(RunTool({OSTRINEL_CLI_PROGRAM, "show", "--json", path}).out);
  const JsonValue* findings =
      shown && !shown->items.empty() ? shown->items[0].Find("findings") : nullptr;
  if (findings == nullptr) ADD_FAILURE() << "no findings listed for " << path;
  for (const JsonValue& finding : findings ? findings->items : std::vector<JsonValue>{}) {
    kinds.insert(finding.Find("kind")->text);
  }
  return kinds;
}

// Calls use for every dictionary in qpdf's JSON of the file, with the object
// that holds it ("obj:12 0 R") and whether it is that object's own value.
void QpdfDictionaries(const std::string& path,
                      const std::function<void(const std::string&, const JsonValue&, bool)>& use) {
  std::optional<JsonValue> json =
      testing::ParseJson(RunTool({"qpdf", "--json=2", "--json-key=qpdf", path}).out);
  const JsonValue* qpdf = json ? json->Find("qpdf") : nullptr;
  ASSERT_TRUE(qpdf != nullptr && qpdf->items.size() == 2) << "qpdf gives no objects for " << path;
  std::function<void(const std::string&, const JsonValue&, bool)> walk =
      [&](const std::string& holder, const JsonValue& value, bool top) {
        if (value.kind == JsonValue::Kind::kObject) use(holder, value, top);
        for (const auto& [key, member] : value.members) walk(holder, member, false);
        for (const JsonValue& item : value.items) walk(holder, item, false);
      };
  for (const auto& [name, object] : qpdf->items[1].members) {
    const JsonValue* value = object.Find("value");
    const JsonValue* stream = object.Find("stream");
    if (stream != nullptr) value = stream->Find("dict");
    if (value != nullptr) walk(name, *value, true);
  }
}

// The holders of key in the file, as qpdf reads it; the catalog's own
// /Metadata is left out.
std::vector<std::string> HoldersOf(const std::string& path, const std::string& key) {
  std::string catalog;
  QpdfDictionaries(path, [&catalog](const std::string& holder, const JsonValue& dict, bool) {
    const JsonValue* root = holder == "trailer" ? dict.Find("/Root") : nullptr;
    if (root != nullptr) catalog = "obj:" + root->text;
  });
  std::vector<std::string> holders;
  QpdfDictionaries(path, [&](const std::string& holder, const JsonValue& dict, bool top) {
    if (dict.Find(key) == nullptr) return;
    if (key == "/Metadata" && top && holder == catalog) return;
    holders.push_back(holder);
  });
  return holders;
}

// The pages as pdftoppm draws them, one PPM image after another.
std::string Rendered(const std::string& path, const std::vector<std::string>& options) {
  std::vector<std::string> argv = {"pdftoppm"};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back(path);
  return RunTool(argv).out;
}

bool HaveJudges() {
  for (const char* tool : {"qpdf", "exiftool", "pdftoppm", "pdfimages"}) {
    if (!testing::HaveTool(tool)) return false;
  }
  return true;
}

class CliDeepCleanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveJudges()) GTEST_SKIP() << "qpdf, exiftool or poppler-utils is not installed";
    ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  }
  TempDir dir_;
};

TEST_F(CliDeepCleanTest, EveryKindIsFoundAndNoneIsLeftAfterRemoveAll) {
  const std::string path = dir_.Write("every.pdf", test::EveryKindPdf()).string();
  const std::multiset<std::string> before = ShownKinds(path);
  for (const char* kind :
       {"xmp", "info", "object-xmp", "piece-info", "thumbnail", "annotation-author",
        "annotation-date", "image-exif", "image-xmp", "image-iptc", "image-comment",
        "embedded-file", "earlier-revision", "unreferenced-object"}) {
    EXPECT_EQ(before.count(kind) > 0, true) << kind;
  }
  const std::string pages = Rendered(path, {"-r", "72"});
  ASSERT_FALSE(pages.empty());

  testing::ToolResult removed = RunTool({OSTRINEL_CLI_PROGRAM, "remove", "--all", path});
  ASSERT_EQ(removed.exit_code, 0) << removed.err;

  // The new /ID, a digest of the file written, is listed as every file's is.
  EXPECT_EQ(ShownKinds(path), (std::multiset<std::string>{"document-id", "embedded-file"}));
  EXPECT_EQ(RunTool({"qpdf", "--check", path}).exit_code, testing::kQpdfOk);
  EXPECT_TRUE(Rendered(path, {"-r", "72"}) == pages) << "a page looks different";
  EXPECT_EQ(RunTool({"qpdf", "--show-attachment=minutes.txt", path}).out,
            test::kEveryKindAttachment);
  // exiftool reads the information dictionary, the packets and old revisions.
  const std::string exif = RunTool({"exiftool", "-a", "-G1", path}).out;
  EXPECT_EQ(exif.find("Jane Doe"), std::string::npos) << exif;
  EXPECT_EQ(exif.find("Old Author"), std::string::npos) << exif;
  for (const char* key : {"/Metadata", "/PieceInfo", "/Thumb", "/M"}) {
    EXPECT_EQ(HoldersOf(path, key), std::vector<std::string>{}) << key;
  }
  // The attachment keeps its bytes and /Size, not its dates.
  EXPECT_EQ(HoldersOf(path, "/CreationDate"), std::vector<std::string>{});
  const std::vector<std::string> sizes = HoldersOf(path, "/Size");
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), "obj:15 0 R"), sizes.end());
  // The field keeps its name; only the comment lost its author.
  EXPECT_EQ(HoldersOf(path, "/T"), std::vector<std::string>{"obj:12 0 R"});
  // Both pictures, the one behind Flate too, as pdfimages writes them out.
  const std::string prefix = (dir_ / "image").string();
  ASSERT_EQ(RunTool({"pdfimages", "-all", path, prefix}).exit_code, 0);
  for (const char* number : {"000", "001"}) {
    const std::string image = prefix + "-" + number + ".jpg";
    EXPECT_TRUE(testing::ReadFile(image) == test::JpegWithoutMetadata()) << image;
    const std::string tags = RunTool({"exiftool", "-a", "-G1", image}).out;
    for (const char* group : {"[GPS]", "[IFD0]", "[XMP", "[IPTC]", "Comment", "Jane Doe"}) {
      EXPECT_EQ(tags.find(group), std::string::npos) << image << " " << group << "\n" << tags;
    }
    EXPECT_NE(tags.find("[JFIF]"), std::string::npos) << tags;
  }
}

// Over the corpus: every file that qpdf reads (cleanly or with warnings
// only) is cleaned, keeps the look of every page, and no object but the
// catalog keeps an XMP packet. (Page counts and text are compared by the
// corpus test of remove --all.)
TEST_F(CliDeepCleanTest, RemoveAllKeepsTheLookOfCorpusFilesAndNoObjectPacket) {
  std::vector<testing::CorpusFile> corpus = testing::LoadCorpus();
  if (corpus.empty()) GTEST_SKIP() << "corpus not found at " << testing::CorpusDir();
  int cleaned = 0;
  for (const testing::CorpusFile& file : corpus) {
    // A file in which qpdf finds no page tree is no document qpdf reads.
    const std::string& check = file.Field("qpdf_check");
    if ((check != "ok" && check != "warnings") || file.Field("pages") == "0" ||
        std::atol(file.Field("n_objects").c_str()) > kMaxCorpusObjects) {
      continue;
    }
    SCOPED_TRACE(file.path);
    const std::string out = (dir_ / "clean.pdf").string();
    std::filesystem::remove(out);
    // The signed files are cleaned too (without the option they are refused).
    const testing::ToolResult removed = RunTool(
        {OSTRINEL_CLI_PROGRAM, "remove", "--all", "--break-signatures", "-o", out, file.path});
    if (removed.exit_code != 0) {
      // Refusing a file in which qpdf's repair finds no page either (its page
      // tree lost) is a clean answer; every other file is cleaned.
      EXPECT_FALSE(testing::QpdfFindsPages(file.path)) << removed.err;
      continue;
    }
    ++cleaned;
    const std::vector<std::string> everyPage = {"-q", "-r", kCorpusDpi};
    // Pages poppler cannot draw from the source are not compared.
    const std::string source = Rendered(file.path, everyPage);
    if (!source.empty()) {
      EXPECT_TRUE(Rendered(out, everyPage) == source) << "a page differs";
    }
    EXPECT_EQ(HoldersOf(out, "/Metadata"), std::vector<std::string>{});
  }
  RecordProperty("cleaned", cleaned);
  EXPECT_GT(cleaned, 100);
}

}  // namespace
}  // namespace ostrinel
