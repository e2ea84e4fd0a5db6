// The `ostrinel` program, run as a user runs it, over every corpus file that
// carries XMP: `show --json` must give the values exiftool reads for the same
// properties, and `remove` on copies must leave files whose summary is 13
// empty rows.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/support/TempDir.h"
#include "support/Corpus.h"
#include "support/Json.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"

namespace ostrinel {
namespace {

using testing::CorpusFile;
using testing::JsonValue;
using testing::RunTool;

constexpr size_t kSummaryRows = 13;
const std::string kNotOpened = "Can't get metadata information!";
const std::string kRemoved = "Clear Metadata Information Finished!";
const std::string kNotRemoved = "Clear Metadata Information Error!";

// A summary row and exiftool's tag and JSON key for the same XMP property.
// exiftool gives a list as an array, whose first entry the row holds, and a
// language alternative as its x-default text.
struct Property {
  const char* row;
  const char* tag;
  const char* key;
};
const Property kProperties[] = {
    {"dc:title", "-XMP-dc:Title", "Title"},
    {"dc:creator", "-XMP-dc:Creator", "Creator"},
    {"pdf:Producer", "-XMP-pdf:Producer", "Producer"},
    {"xap:CreatorTool", "-XMP-xmp:CreatorTool", "CreatorTool"},
};

// The engine decrypts the standard handler's RC4, AES-128 and AES-256 when
// the user password is empty, as qpdf does without a password; a file that
// needs a password (or another handler) loads but stays encrypted, so its
// packet can be neither shown nor removed.
bool EngineDecrypts(const CorpusFile& file) {
  const std::string& password = file.Field("user_password");
  return password != "required" && password.rfind("n/a(unreadable)", 0) != 0;
}

// exiftool reads no XMP from a file with bytes before its header, nor through
// ASCIIHexDecode; such files are judged as qpdf rewrites them.
bool ExiftoolReadsAsStored(const CorpusFile& file) {
  return file.Field("header_offset") == "0" && file.Field("xmp_filter") != "ASCIIHexDecode";
}

class CliCorpusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (CorpusFile& file : testing::LoadCorpus()) {
      if (file.Field("has_xmp") == "yes") files_.push_back(std::move(file));
    }
    if (files_.empty()) GTEST_SKIP() << "no corpus at " << ostrinel::testing::CorpusDir();
    if (!testing::HaveTool("exiftool") || !testing::HaveTool("qpdf")) {
      GTEST_SKIP() << "exiftool or qpdf is not installed";
    }
    // The program writes its full-view file to the user's cache folder.
    ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  }

  // Each path's entry of one JSON array, by the file name the entry gives.
  static std::map<std::string, JsonValue> ByFile(const std::string& json, const char* key) {
    std::map<std::string, JsonValue> entries;
    std::optional<JsonValue> array = testing::ParseJson(json);
    if (!array) ADD_FAILURE() << "no JSON: " << json.substr(0, 200);
    for (JsonValue& entry : array ? array->items : std::vector<JsonValue>{}) {
      if (const JsonValue* name = entry.Find(key)) entries[name->text] = std::move(entry);
    }
    return entries;
  }

  static std::map<std::string, JsonValue> Show(const std::vector<std::string>& paths) {
    std::vector<std::string> argv = {OSTRINEL_CLI_PROGRAM, "show", "--json"};
    argv.insert(argv.end(), paths.begin(), paths.end());
    return ByFile(RunTool(argv).out, "file");
  }

  static std::map<std::string, JsonValue> Exiftool(const std::vector<std::string>& paths) {
    std::vector<std::string> argv = {"exiftool", "-json"};
    for (const Property& property : kProperties) argv.push_back(property.tag);
    argv.insert(argv.end(), paths.begin(), paths.end());
    return ByFile(RunTool(argv).out, "SourceFile");
  }

  // The text of a row, or of exiftool's value; the first entry of a list.
  static std::string TextOf(const JsonValue* value) {
    if (value == nullptr) return "";
    if (value->kind != JsonValue::Kind::kArray) return value->text;
    return value->items.empty() ? "" : value->items.front().text;
  }

  // The path exiftool is asked about for file: its own, or qpdf's rewrite.
  std::string JudgedPath(const CorpusFile& file) const {
    if (ExiftoolReadsAsStored(file)) return file.path;
    const std::string copy = (dir_ / std::filesystem::path(file.path).filename()).string();
    const int status = RunTool({"qpdf", file.path, copy}).exit_code;
    if (!testing::QpdfRead(status)) ADD_FAILURE() << "qpdf cannot rewrite " << file.path;
    return copy;
  }

  // A writable copy of every file in folder; the copies' paths in order.
  std::vector<std::string> CopyInto(const std::filesystem::path& folder) const {
    std::filesystem::create_directories(folder);
    std::vector<std::string> copies;
    for (const CorpusFile& file : files_) {
      const std::filesystem::path copy = folder / std::filesystem::path(file.path).filename();
      std::filesystem::copy_file(file.path, copy);
      std::filesystem::permissions(copy, std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
      copies.push_back(copy.string());
    }
    return copies;
  }

  std::vector<CorpusFile> files_;
  TempDir dir_;
};

TEST_F(CliCorpusTest, ShowGivesTheValuesExiftoolReads) {
  std::vector<std::string> paths, judged;
  for (const CorpusFile& file : files_) {
    paths.push_back(file.path);
    judged.push_back(JudgedPath(file));
  }
  std::map<std::string, JsonValue> shown = Show(paths);
  std::map<std::string, JsonValue> read = Exiftool(judged);
  int compared = 0;
  for (size_t i = 0; i < files_.size(); ++i) {
    const JsonValue& entry = shown[paths[i]];
    const bool opened = TextOf(entry.Find("opened")) == "true";
    if (!EngineDecrypts(files_[i])) {
      EXPECT_FALSE(opened) << paths[i];
      EXPECT_EQ(TextOf(entry.Find("message")), kNotOpened) << paths[i];
      continue;
    }
    ASSERT_TRUE(opened) << paths[i] << ": " << TextOf(entry.Find("message"));
    const JsonValue* summary = entry.Find("summary");
    for (const Property& property : kProperties) {
      EXPECT_EQ(TextOf(summary->Find(property.row)), TextOf(read[judged[i]].Find(property.key)))
          << paths[i] << " " << property.row;
    }
    ++compared;
  }
  EXPECT_GT(compared, 100);
}

// The remove reports each file; afterwards the program shows 13 empty rows,
// and exiftool too finds none of the properties left. A file the engine cannot
// decrypt is reported as failed and left byte for byte as it was.
TEST_F(CliCorpusTest, RemoveLeavesThirteenEmptyRows) {
  const std::vector<std::string> copies = CopyInto(dir_ / "copies");
  std::vector<std::string> argv = {OSTRINEL_CLI_PROGRAM, "remove"};
  argv.insert(argv.end(), copies.begin(), copies.end());
  const std::string messages = RunTool(argv).err;
  std::map<std::string, JsonValue> shown = Show(copies);
  std::map<std::string, JsonValue> read = Exiftool(copies);
  for (size_t i = 0; i < files_.size(); ++i) {
    const bool decrypts = EngineDecrypts(files_[i]);
    const std::string reported = copies[i] + ": " + (decrypts ? kRemoved : kNotRemoved) + "\n";
    EXPECT_NE(messages.find(reported), std::string::npos) << reported;
    if (!decrypts) {
      EXPECT_TRUE(testing::ReadFile(files_[i].path) == testing::ReadFile(copies[i]))
          << copies[i] << " was changed";
      continue;
    }
    const JsonValue* summary = shown[copies[i]].Find("summary");
    ASSERT_NE(summary, nullptr) << copies[i] << " does not open";
    EXPECT_EQ(summary->members.size(), kSummaryRows) << copies[i];
    for (const auto& [row, value] : summary->members) {
      EXPECT_EQ(value.text, "") << copies[i] << " " << row;
    }
    for (const Property& property : kProperties) {
      EXPECT_EQ(read[copies[i]].Find(property.key), nullptr) << copies[i] << " " << property.row;
    }
  }
}

}  // namespace
}  // namespace ostrinel
