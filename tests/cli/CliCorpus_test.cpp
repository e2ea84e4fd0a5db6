// The `ostrinel` program, run as a user runs it, over every corpus file that
// carries XMP: `show --json` must give in each of the 13 summary rows the value
// exiftool reads for the same property, and `remove` on copies must leave
// files in which exiftool reads none of them and qpdf finds the catalog's
// packet empty.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/Corpus.h"
#include "support/Json.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "support/WrittenFileJudge.h"

namespace ostrinel {
namespace {

using testing::CorpusFile;
using testing::JsonValue;
using testing::RunTool;
using testing::TempDir;

const std::string kNotOpened = "Can't get metadata information!";
const std::string kRemoved = "Clear Metadata Information Finished!";
const std::string kNotRemoved = "Clear Metadata Information Error!";

// A summary row and exiftool's tag (its JSON key with -G1) for the same XMP
// property. exiftool gives a list as an array, whose first entry the row
// holds, and a language alternative as its x-default text.
struct Property {
  const char* row;
  const char* tag;
  bool date;  // compared as an instant (see NormalDate)
};
const Property kProperties[] = {
    {"pdf:Producer", "XMP-pdf:Producer", false},
    {"pdf:Keywords", "XMP-pdf:Keywords", false},
    {"pdf:CreationDate", "XMP-pdf:CreationDate", true},
    {"pdf:ModDate", "XMP-pdf:ModDate", true},
    {"pdf:Copyright", "XMP-pdf:Copyright", false},
    {"xap:ModifyDate", "XMP-xmp:ModifyDate", true},
    {"xap:CreatorTool", "XMP-xmp:CreatorTool", false},
    {"xap:CreateDate", "XMP-xmp:CreateDate", true},
    {"xap:MetadataDate", "XMP-xmp:MetadataDate", true},
    {"dc:description", "XMP-dc:Description", false},
    {"dc:title", "XMP-dc:Title", false},
    {"dc:creator", "XMP-dc:Creator", false},
    {"pdfx:Copyright", "XMP-pdfx:Copyright", false},
};

// The XMP equivalent of an information entry, which a PDF/A file's packet holds.
bool IsInformationEquivalent(std::string_view tag) {
  for (std::string_view equivalent :
       {"XMP-dc:Title", "XMP-dc:Creator", "XMP-dc:Description", "XMP-pdf:Keywords",
        "XMP-pdf:Producer", "XMP-xmp:CreatorTool", "XMP-xmp:CreateDate", "XMP-xmp:ModifyDate",
        "XMP-xmp:MetadataDate"}) {
    if (tag == equivalent) return true;
  }
  return false;
}

// exiftool's form of an XMP date ("2016:09:14 20:27:46+02:00", fractions and
// zone optional, or a date alone) in the summary's: "2016-09-14 18:27:46", an
// instant with a zone given in UTC (the program runs with TZ=UTC here), a
// time without a zone as written, a date without a time as written with
// dashes. Any other text is given as it is.
std::string NormalDate(const std::string& exif) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
  if (std::sscanf(exif.c_str(), "%4d:%2d:%2d %2d:%2d%n", &year, &month, &day, &hour, &minute,
                  &used) != 5) {
    std::string dashed = exif;
    for (size_t at : {4, 7}) {
      if (dashed.size() > at && dashed[at] == ':') dashed[at] = '-';
    }
    return dashed;
  }
  std::string rest = exif.substr(static_cast<size_t>(used));
  if (rest.starts_with(":")) {
    second = std::stoi(rest.substr(1, 2));
    rest.erase(0, 3);
    if (rest.starts_with(".")) rest.erase(0, rest.find_first_not_of("0123456789", 1));
  }
  int offset = 0;  // minutes east of UTC
  if (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-')) {
    const int minutes = std::stoi(rest.substr(1, 2)) * 60 + std::stoi(rest.substr(4, 2));
    offset = rest[0] == '+' ? minutes : -minutes;
  }
  std::tm broken{};
  broken.tm_year = year - 1900;
  broken.tm_mon = month - 1;
  broken.tm_mday = day;
  broken.tm_hour = hour;
  broken.tm_min = minute - offset;
  broken.tm_sec = second;
  const std::time_t instant = timegm(&broken);
  std::tm utc{};
  gmtime_r(&instant, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
  return text;
}

// The engine decrypts the standard handler's RC4, AES-128 and AES-256 when
// the user password is empty, as qpdf does without a password; a file that
// needs a password (or another handler) loads but stays encrypted, so its
// packet can be neither shown nor removed.
bool EngineDecrypts(const CorpusFile& file) {
  const std::string& password = file.Field("user_password");
  return password != "required" && password.rfind("n/a(unreadable)", 0) != 0;
}

// exiftool reads no XMP from a file with bytes before its header, nor through
// ASCIIHexDecode or a crypt filter of its own; such files are judged as qpdf
// rewrites them decrypted.
bool ExiftoolReadsAsStored(const CorpusFile& file) {
  const std::string& filter = file.Field("xmp_filter");
  return file.Field("header_offset") == "0" && filter != "ASCIIHexDecode" && filter != "Crypt";
}

// Whether qpdf finds a /Metadata key on any object but the catalog: packets
// that a plain remove leaves (remove --all takes them), and that exiftool may
// read in the catalog's stead.
bool KeepsOtherPackets(const std::string& path) {
  const std::string qdf = RunTool({"qpdf", "--qdf", "--object-streams=disable", path, "-"}).out;
  size_t count = 0;
  for (size_t at = qdf.find("/Metadata "); at != std::string::npos;
       at = qdf.find("/Metadata ", at + 1)) {
    ++count;
  }
  return count > 1;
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
    // Summary dates are local times; exiftool's are brought to UTC.
    ::setenv("TZ", "UTC", 1);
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
    std::vector<std::string> argv = {"exiftool", "-a", "-G1", "-n", "-json"};
    for (const Property& property : kProperties) argv.push_back(std::string("-") + property.tag);
    argv.insert(argv.end(), paths.begin(), paths.end());
    return ByFile(RunTool(argv).out, "SourceFile");
  }

  // The text of a row, or of exiftool's value; the first entry of a list.
  static std::string TextOf(const JsonValue* value) {
    if (value == nullptr) return "";
    if (value->kind != JsonValue::Kind::kArray) return value->text;
    return value->items.empty() ? "" : value->items.front().text;
  }

  // The path exiftool is asked about for path, a copy of file: path itself,
  // or qpdf's decrypted rewrite of it in folder.
  static std::string JudgedPath(const CorpusFile& file, const std::string& path,
                                const std::filesystem::path& folder) {
    if (ExiftoolReadsAsStored(file)) return path;
    std::filesystem::create_directories(folder);
    const std::string copy = (folder / std::filesystem::path(path).filename()).string();
    const int status = RunTool({"qpdf", "--decrypt", path, copy}).exit_code;
    if (!testing::QpdfRead(status)) ADD_FAILURE() << "qpdf cannot rewrite " << path;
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
    judged.push_back(JudgedPath(file, file.path, dir_ / "rewritten"));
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
    ASSERT_NE(summary, nullptr) << paths[i];
    EXPECT_EQ(summary->members.size(), std::size(kProperties)) << paths[i];
    for (const Property& property : kProperties) {
      const std::string exif = TextOf(read[judged[i]].Find(property.tag));
      EXPECT_EQ(TextOf(summary->Find(property.row)), property.date ? NormalDate(exif) : exif)
          << paths[i] << " " << property.row;
    }
    ++compared;
  }
  EXPECT_GT(compared, 100);
}

// The remove reports each file; afterwards qpdf finds the catalog's packet
// gone, empty or holding the conformance claims only, and exiftool reads none
// of the 13 properties where no other object keeps a packet. A file the
// engine cannot decrypt is reported as failed and left byte for byte as it was.
TEST_F(CliCorpusTest, RemoveLeavesNoneOfTheSummaryProperties) {
  const std::vector<std::string> copies = CopyInto(dir_ / "copies");
  // The signed files of the corpus are cleaned too (without the option they are refused).
  std::vector<std::string> argv = {OSTRINEL_CLI_PROGRAM, "remove", "--break-signatures"};
  argv.insert(argv.end(), copies.begin(), copies.end());
  const std::string messages = RunTool(argv).err;
  std::vector<std::string> judged;
  for (size_t i = 0; i < files_.size(); ++i) {
    judged.push_back(JudgedPath(files_[i], copies[i], dir_ / "rewritten"));
  }
  std::map<std::string, JsonValue> read = Exiftool(judged);
  int cleaned = 0, others = 0;
  for (size_t i = 0; i < files_.size(); ++i) {
    const bool decrypts = EngineDecrypts(files_[i]);
    const std::string reported = copies[i] + ": " + (decrypts ? kRemoved : kNotRemoved) + "\n";
    EXPECT_NE(messages.find(reported), std::string::npos) << reported;
    if (!decrypts) {
      EXPECT_TRUE(testing::ReadFile(files_[i].path) == testing::ReadFile(copies[i]))
          << copies[i] << " was changed";
      continue;
    }
    ++cleaned;
    const std::optional<std::string> packet = testing::CatalogPacket(copies[i], "");
    EXPECT_PRED1(testing::EmptyOrClaimsOnly, packet) << copies[i];
    if (KeepsOtherPackets(copies[i])) {
      ++others;
      continue;
    }
    // A PDF/A file's packet repeats the information entries it keeps, as PDF/A requires
    // (CliConformance_test judges them).
    const bool pdfa = packet && packet->find("pdfaid:part") != std::string::npos;
    for (const Property& property : kProperties) {
      if (pdfa && IsInformationEquivalent(property.tag)) continue;
      const JsonValue* left = read[judged[i]].Find(property.tag);
      EXPECT_EQ(left, nullptr) << copies[i] << " " << property.row << " = " << TextOf(left);
    }
  }
  EXPECT_GT(cleaned, 100);
  EXPECT_LT(others, 10) << "too few files judged by exiftool";
}

}  // namespace
}  // namespace ostrinel
