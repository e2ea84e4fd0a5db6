// File names are bytes: a name that is not UTF-8 (ISO-8859-1 "caf\xE9.pdf", a lone
// \xFF), a name with a line feed and one that begins with the bytes FE FF reach the
// program through argv, --files-from (and -0), -r and --output-dir, and the program
// reads, writes and names exactly that file; the look-alike "a\xEF\xBF\xBD.pdf" beside
// "a\xFF.pdf" is never touched. Judged by listing folders with readdir, by qpdf
// --check and pdfinfo -meta, and by base64 -d for the JSON "file_bytes".
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Utf8.h"
#include "helpers/HexBytes.h"
#include "helpers/OnePagePdf.h"
#include "helpers/TinyPdf.h"
#include "support/Json.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

namespace fs = std::filesystem;
using testing::HaveTool;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::ToolResult;

// A name as the file system holds it, as the terminal shows it, and as JSON's "file"
// gives it for reading.
struct Name {
  std::string bytes;
  std::string shown;
  std::string readable;
};

const Name kLatin1 = {"caf\xE9.pdf", "caf\\xE9.pdf", "caf\xEF\xBF\xBD.pdf"};
const Name kLoneFF = {"a\xFF.pdf", "a\\xFF.pdf", "a\xEF\xBF\xBD.pdf"};
const Name kLookalike = {"a\xEF\xBF\xBD.pdf", "a\xEF\xBF\xBD.pdf", "a\xEF\xBF\xBD.pdf"};
const Name kLineFeed = {"new\nline.pdf", "new\\x0aline.pdf", "new\nline.pdf"};
const Name kMark = {"\xFE\xFF.pdf", "\\xFE\\xFF.pdf", "\xEF\xBF\xBD\xEF\xBF\xBD.pdf"};
const Name kUtf8 = {"caf\xC3\xA9.pdf", "caf\xC3\xA9.pdf", "caf\xC3\xA9.pdf"};
// The folder the files lie in: not UTF-8 either.
const std::string kFolder = "in\xE9";

// One page and an XMP packet whose producer names the file it was written as, so a
// file read in place of another shows.
std::string PdfNamed(const std::string& name) {
  test::TinyPdf pdf;
  test::AddOnePage(pdf, "/Metadata 4 0 R");
  pdf.Stream(4, "/Type /Metadata /Subtype /XML",
             "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
             "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
             "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' pdf:Producer='Producer of " +
                 test::ToHex(name) + "'/></rdf:RDF></x:xmpmeta>");
  return pdf.Finish(pdf.Table("/Root 1 0 R"));
}

// The names in folder as readdir gives them, "." and ".." left out.
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  ::closedir(dir);
  return names;
}

std::set<std::string> BytesOf(const std::vector<Name>& names) {
  std::set<std::string> bytes;
  for (const Name& name : names) bytes.insert(name.bytes);
  return bytes;
}

// Why the file at path is not a cleaned copy of original; empty when it is: it
// changed, qpdf reads it, and pdfinfo finds no packet naming a producer.
std::string WhyNotCleaned(const fs::path& path, const std::string& original) {
  if (ReadFile(path) == original) return "unchanged";
  const ToolResult check = RunTool({"qpdf", "--check", path.string()});
  if (!testing::QpdfRead(check.exit_code)) return "qpdf: " + check.out + check.err;
  const ToolResult meta = RunTool({"pdfinfo", "-meta", path.string()});
  if (meta.exit_code != 0) return "pdfinfo: " + meta.err;
  if (meta.out.find("Producer of") != std::string::npos) return "packet left: " + meta.out;
  return std::string();
}

class CliFileNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("qpdf") || !HaveTool("pdfinfo")) GTEST_SKIP() << "needs qpdf and pdfinfo";
    ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  }
  // Writes each name's file into kFolder and gives the folder.
  fs::path Populate(const std::vector<Name>& names) {
    const fs::path folder = dir_ / kFolder;
    fs::create_directories(folder);
    for (const Name& name : names) dir_.Write(kFolder + "/" + name.bytes, PdfNamed(name.bytes));
    return folder;
  }
  // The program run with args in the folder at cwd.
  static ToolResult Run(const fs::path& cwd, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"env", "-C", cwd.string(), OSTRINEL_CLI_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunTool(argv);
  }

  TempDir dir_;
};

// How a row hands its names to the program.
enum class Route {
  kArgv,          // absolute paths as arguments
  kArgvRelative,  // names as arguments, run in their folder
  kFilesFrom,     // absolute paths in a list, one a line
  kFilesFromNul,  // names in a list, each ending with NUL, run in their folder
  kRecursive,     // the folder, with -r
  kOutputDir,     // the folder, with -r and --output-dir
};

struct RemoveRow {
  const char* what;
  Route route;
  std::vector<Name> cleaned;     // handed to the program
  std::vector<Name> bystanders;  // beside them, never handed over
};

// The arguments for row's route, a list written when the route takes one.
std::vector<std::string> RouteArgs(const RemoveRow& row, const fs::path& folder,
                                   const TempDir& dir) {
  std::vector<std::string> args = {"remove"};
  std::string list;
  for (const Name& name : row.cleaned) {
    const std::string path = (folder / name.bytes).string();
    switch (row.route) {
      case Route::kArgv:
        args.push_back(path);
        break;
      case Route::kArgvRelative:
        args.push_back(name.bytes);
        break;
      case Route::kFilesFrom:
        list += path + "\n";
        break;
      case Route::kFilesFromNul:
        list += name.bytes + std::string(1, '\0');
        break;
      case Route::kRecursive:
      case Route::kOutputDir:
        break;
    }
  }
  if (row.route == Route::kFilesFrom || row.route == Route::kFilesFromNul) {
    args.insert(args.end(), {"--files-from", dir.Write("list", list).string()});
    if (row.route == Route::kFilesFromNul) args.push_back("-0");
  }
  if (row.route == Route::kOutputDir) {
    args.insert(args.end(), {"--output-dir", (dir / "out\xFF").string()});
  }
  if (row.route == Route::kRecursive || row.route == Route::kOutputDir) {
    args.insert(args.end(), {"-r", folder.string()});
  }
  return args;
}

TEST_F(CliFileNamesTest, RemoveCleansExactlyTheFileNamedByItsBytes) {
  const RemoveRow rows[] = {
      {"an ISO-8859-1 name", Route::kArgv, {kLatin1}, {kUtf8}},
      {"a lone \\xFF beside its look-alike", Route::kArgv, {kLoneFF}, {kLookalike}},
      {"a line feed", Route::kArgv, {kLineFeed}, {}},
      {"a name that begins with FE FF", Route::kArgvRelative, {kMark}, {kLookalike}},
      {"a list", Route::kFilesFrom, {kLatin1, kLoneFF}, {kLookalike}},
      {"a NUL-separated list", Route::kFilesFromNul, {kLineFeed, kMark, kLoneFF}, {kLookalike}},
      {"a folder", Route::kRecursive, {kLatin1, kLoneFF, kLookalike, kLineFeed, kMark}, {}},
      {"an output folder", Route::kOutputDir, {kLatin1, kLoneFF, kLookalike, kLineFeed, kMark}, {}},
  };
  for (const RemoveRow& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<Name> all = row.cleaned;
    all.insert(all.end(), row.bystanders.begin(), row.bystanders.end());
    const fs::path folder = Populate(all);
    const ToolResult run = Run(folder, RouteArgs(row, folder, dir_));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // Every file is where it was, under its own bytes, and no other is there.
    EXPECT_EQ(Listing(folder), BytesOf(all));
    const bool mirrored = row.route == Route::kOutputDir;
    if (mirrored) {
      EXPECT_EQ(Listing(dir_ / "out\xFF"), BytesOf(row.cleaned));
    }
    for (const Name& name : row.cleaned) {
      const fs::path written = (mirrored ? dir_ / "out\xFF" : folder) / name.bytes;
      EXPECT_EQ(WhyNotCleaned(written, PdfNamed(name.bytes)), "") << test::ToHex(name.bytes);
      if (mirrored) {  // the original stays as it was
        EXPECT_EQ(ReadFile(folder / name.bytes), PdfNamed(name.bytes)) << test::ToHex(name.bytes);
      } else {
        EXPECT_NE(run.err.find(name.shown + ": Clear Metadata Information Finished!"),
                  std::string::npos)
            << run.err;
      }
    }
    for (const Name& name : row.bystanders) {
      EXPECT_EQ(ReadFile(folder / name.bytes), PdfNamed(name.bytes)) << test::ToHex(name.bytes);
    }
    fs::remove_all(folder);
    fs::remove_all(dir_ / "out\xFF");
  }
}

// "file" is valid UTF-8 to read; "file_bytes", for a name that is not UTF-8 only,
// gives the exact name back (as base64 -d decodes it); each entry holds the packet of
// the file of that name, not of a look-alike.
TEST_F(CliFileNamesTest, JsonNamesEachFileForReadingAndExactly) {
  const std::vector<Name> names = {kLatin1, kLoneFF, kLookalike, kLineFeed, kMark, kUtf8};
  const fs::path folder = Populate(names);
  for (const char* format : {"--json", "--jsonl"}) {
    SCOPED_TRACE(format);
    std::vector<std::string> args = {"show", format, "-j", "1"};
    for (const Name& name : names) args.push_back(name.bytes);
    const ToolResult run = Run(folder, args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(IsValidUtf8(run.out));
    std::string array = run.out;
    if (std::string(format) == "--jsonl") {
      array = "[" + run.out.substr(0, run.out.size() - 1) + "]";
      std::replace(array.begin(), array.end(), '\n', ',');
    }
    const std::optional<testing::JsonValue> json = testing::ParseJson(array);
    ASSERT_TRUE(json) << run.out;
    ASSERT_EQ(json->items.size(), names.size()) << run.out;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const testing::JsonValue& entry = json->items[i];
      ASSERT_NE(entry.Find("file"), nullptr) << "file " << i;
      EXPECT_EQ(entry.Find("file")->text, names[i].readable) << "file " << i;
      EXPECT_EQ(entry.members.at(1).first == "file_bytes", !IsValidUtf8(names[i].bytes))
          << "file " << i;
      if (const testing::JsonValue* bytes = entry.Find("file_bytes")) {
        const ToolResult decoded =
            RunTool({"base64", "-d", dir_.Write("encoded", bytes->text).string()});
        EXPECT_EQ(decoded.out, names[i].bytes) << "file " << i << ": " << bytes->text;
      }
      ASSERT_NE(entry.Find("packet"), nullptr) << "file " << i;
      EXPECT_NE(entry.Find("packet")->text.find("Producer of " + test::ToHex(names[i].bytes)),
                std::string::npos)
          << "file " << i;
    }
  }
}

// Text output shows each byte that is not UTF-8 as an uppercase \xNN, in headings and
// in messages on standard error.
TEST_F(CliFileNamesTest, TextShowsBytesThatAreNotUtf8AsEscapes) {
  const fs::path folder = Populate({kLatin1, kUtf8});
  dir_.Write(kFolder + "/bad\xE9.pdf", "not a PDF");
  const ToolResult run = Run(folder, {"show", "-j", "1", kLatin1.bytes, "bad\xE9.pdf"});
  EXPECT_NE(run.out.find("caf\\xE9.pdf:\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Producer of " + test::ToHex(kLatin1.bytes)), std::string::npos);
  EXPECT_NE(run.err.find("bad\\xE9.pdf: "), std::string::npos) << run.err;
  EXPECT_TRUE(IsValidUtf8(run.out + run.err));
}

}  // namespace
}  // namespace ostrinel
