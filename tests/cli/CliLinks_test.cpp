// What `ostrinel remove` does with symbolic links, and what it says when a
// save fails. Run as root in a shared folder, it follows a link only where
// the kernel's protected_symlinks rule would (a link another user planted in
// a sticky folder that all may write to leads nowhere); below --output-dir it
// writes through no link at all; -r passes links by; a new file is no more
// open than its source. Judged by the bytes of the files, lstat and stat.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "MetadataWorkflow.h"
#include "helpers/OnePagePdf.h"
#include "helpers/TinyPdf.h"
#include "support/Json.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::ToolResult;

constexpr char kSecret[] = "Secret Producer";
constexpr uid_t kRoot = 0;
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// One page, an XMP packet naming its producer, and padding bytes in a stream
// of their own, so that a file can be made larger than a small disk.
std::string PdfWithPacket(size_t padding = 0) {
  test::TinyPdf pdf;
  test::AddOnePage(pdf, "/Metadata 4 0 R /PieceInfo << /Pad 5 0 R >>");
  pdf.Stream(4, "/Type /Metadata /Subtype /XML",
             "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
             "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
             "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' pdf:Producer='" +
                 std::string(kSecret) + "'/></rdf:RDF></x:xmpmeta>");
  pdf.Stream(5, "", std::string(padding, 'p'));
  return pdf.Finish(pdf.Table("/Root 1 0 R"));
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

bool IsRoot() {
  return ::geteuid() == 0;
}

// A symbolic link at `at` to target, owned by owner (the kernel's rule reads
// the owner of the link itself).
void MakeLink(const fs::path& target, const fs::path& at, uid_t owner) {
  fs::create_symlink(target, at);
  ASSERT_EQ(::lchown(at.c_str(), owner, static_cast<gid_t>(-1)), 0) << at;
}

// The JSON lines of out that name file.
std::vector<testing::JsonValue> LinesOf(const std::string& out, const std::string& file) {
  std::vector<testing::JsonValue> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::optional<testing::JsonValue> value = testing::ParseJson(line);
    if (value && value->Find("file") != nullptr && value->Find("file")->text == file) {
      lines.push_back(*value);
    }
  }
  return lines;
}

class CliLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Other users must reach the folders made below.
    fs::permissions(dir_.path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  }

  // The program, copied where any user may run it.
  std::string Program() {
    const fs::path program = dir_ / "ostrinel";
    if (!fs::exists(program)) {
      fs::copy_file(OSTRINEL_CLI_PROGRAM, program);
      fs::permissions(program, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
    }
    return program.string();
  }

  // `ostrinel args`, as the caller or, with as, through setpriv with those options.
  ToolResult Run(const std::vector<std::string>& args, const std::vector<std::string>& as = {}) {
    std::vector<std::string> argv = as;
    if (!as.empty()) argv.insert(argv.begin(), "setpriv");
    argv.push_back(as.empty() ? std::string(OSTRINEL_CLI_PROGRAM) : Program());
    argv.insert(argv.end(), args.begin(), args.end());
    return RunTool(argv);
  }

  TempDir dir_;
};

// Each row plants a chain of links in a folder of its own and removes through
// the first; the last link names a PDF outside that folder. Where the rule
// refuses a link the file it names keeps every byte and the message names the
// link; where it allows the chain the file is cleaned and the links stay.
TEST_F(CliLinksTest, FollowsALinkOnlyWhereTheKernelWould) {
  if (!IsRoot()) GTEST_SKIP() << "needs root to give links and folders to another user";
  const struct {
    const char* comment;
    mode_t folderMode;
    uid_t folderOwner;
    std::vector<uid_t> links;  // owners of the chain, first to last
    bool viaOutput;            // the chain is -o's name, the source another file
    bool followed;
    size_t refused;  // which link the message names, when not followed
  } cases[] = {
      {"another user's link in a sticky folder all may write to", 01777, kRoot, {kNobody}, false,
       false, 0},
      {"the same link named by -o", 01777, kRoot, {kNobody}, true, false, 0},
      {"the caller's own link there", 01777, kRoot, {kRoot}, false, true, 0},
      {"a link of the folder's owner", 01777, kNobody, {kNobody}, false, true, 0},
      {"another user's link in a folder that is not sticky", 0777, kRoot, {kNobody}, false, true,
       0},
      {"a sticky folder that not all may write to", 01775, kRoot, {kNobody}, false, true, 0},
      {"the caller's link leads to another user's link", 01777, kRoot, {kRoot, kNobody}, false,
       false, 1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string at = "row " + std::to_string(i) + ": " + cases[i].comment;
    const fs::path row = dir_ / ("row" + std::to_string(i));
    const fs::path shared = row / "shared";
    fs::create_directories(shared);
    const std::string original = cases[i].viaOutput ? "not a PDF, only precious" : PdfWithPacket();
    const fs::path target = dir_.Write("row" + std::to_string(i) + "/target.pdf", original);
    std::vector<fs::path> chain;
    for (size_t link = 0; link < cases[i].links.size(); ++link) {
      chain.push_back(shared / ("link" + std::to_string(link) + ".pdf"));
    }
    for (size_t link = 0; link < chain.size(); ++link) {
      const fs::path next = link + 1 < chain.size() ? chain[link + 1] : target;
      MakeLink(next, chain[link], cases[i].links[link]);
    }
    ASSERT_EQ(::chown(shared.c_str(), cases[i].folderOwner, kNogroup), 0) << at;
    ASSERT_EQ(::chmod(shared.c_str(), cases[i].folderMode), 0) << at;
    const fs::path source = dir_.Write("row" + std::to_string(i) + "/source.pdf", PdfWithPacket());
    std::vector<std::string> args = {"remove", chain.front().string()};
    if (cases[i].viaOutput) args = {"remove", "-o", chain.front().string(), source.string()};

    const ToolResult result = Run(args);
    EXPECT_EQ(result.exit_code, cases[i].followed ? 0 : 1) << at << "\n" << result.err;
    EXPECT_EQ(ReadFile(target) == original, !cases[i].followed) << at;
    if (cases[i].followed) {
      EXPECT_EQ(ReadFile(target).find(kSecret), std::string::npos) << at;
    }
    for (const fs::path& link : chain) EXPECT_TRUE(fs::is_symlink(link)) << at;
    if (!cases[i].followed) {
      EXPECT_NE(result.err.find(chain[cases[i].refused].string() + ": not followed"),
                std::string::npos)
          << at << "\n"
          << result.err;
    }
  }
}

// Links below --output-dir, to a folder at any level or as the file's own
// name, are refused by name; nothing is written where they lead, and the
// other files of the run are written. The output folder itself may be a link.
TEST_F(CliLinksTest, OutputDirWritesThroughNoLink) {
  const fs::path in = dir_ / "in";
  const fs::path real = dir_ / "real-out";
  const fs::path out = dir_ / "out";  // a link to real-out, as given on the command line
  const fs::path elsewhere = dir_ / "elsewhere";
  for (const char* folder : {"in/sub", "in/deep/x", "real-out/deep", "elsewhere"}) {
    fs::create_directories(dir_ / folder);
  }
  fs::create_directory_symlink(real, out);
  const fs::path kept = dir_.Write("elsewhere/kept.pdf", "kept bytes");
  const struct {
    const char* input;  // below in
    const char* link;   // planted below real-out, empty: none
    const char* to;     // where it leads
  } cases[] = {
      {"sub/a.pdf", "sub", "../elsewhere"},
      {"deep/x/b.pdf", "deep/x", "../../elsewhere"},
      {"c.pdf", "c.pdf", "../elsewhere/kept.pdf"},
      {"d.pdf", "d.pdf", "../elsewhere/absent.pdf"},
      {"e.pdf", "", ""},
  };
  for (const auto& c : cases) {
    dir_.Write("in/" + std::string(c.input), PdfWithPacket());
    if (*c.link != '\0') fs::create_symlink(c.to, real / c.link);
  }

  const ToolResult result = Run({"remove", "-r", "--output-dir", out.string(), in.string()});
  EXPECT_EQ(result.exit_code, 1) << result.err;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string at = "row " + std::to_string(i) + ": " + cases[i].input;
    if (*cases[i].link == '\0') {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real / cases[i].input))) << at;
      continue;
    }
    EXPECT_NE(result.err.find("not written: " + (out / cases[i].link).string() +
                              " is a symbolic link"),
              std::string::npos)
        << at << "\n"
        << result.err;
    EXPECT_TRUE(fs::is_symlink(real / cases[i].link)) << at;
  }
  EXPECT_EQ(ReadFile(kept), "kept bytes");
  std::vector<std::string> there;
  for (const auto& entry : fs::directory_iterator(elsewhere)) {
    there.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(there, std::vector<std::string>{"kept.pdf"});
}

// A link named *.pdf inside a folder walked by -r is passed by and said so, on
// standard error and as a JSON line; it is no failure. The file it names is
// left alone; a name given on the command line is followed as before.
TEST_F(CliLinksTest, RecursiveWalkPassesLinksBy) {
  const fs::path in = dir_ / "in";
  fs::create_directories(in);
  const std::string outside = PdfWithPacket();
  const fs::path target = dir_.Write("outside.pdf", outside);
  dir_.Write("in/real.pdf", PdfWithPacket());
  const fs::path link = in / "link.pdf";
  fs::create_symlink(target, link);

  const ToolResult result = Run({"remove", "-r", "--jsonl", in.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find(link.string() + ": skipped: symbolic link\n"), std::string::npos)
      << result.err;
  const std::vector<testing::JsonValue> lines = LinesOf(result.out, link.string());
  ASSERT_EQ(lines.size(), 1u) << result.out;
  ASSERT_NE(lines[0].Find("status"), nullptr);
  EXPECT_EQ(lines[0].Find("status")->text, "skipped");
  ASSERT_EQ(LinesOf(result.out, (in / "real.pdf").string()).size(), 1u) << result.out;
  EXPECT_EQ(ReadFile(target), outside);
  EXPECT_EQ(ReadFile(in / "real.pdf").find(kSecret), std::string::npos);

  const ToolResult named = Run({"remove", link.string()});
  EXPECT_EQ(named.exit_code, 0) << named.err;
  EXPECT_EQ(ReadFile(target).find(kSecret), std::string::npos);
  EXPECT_TRUE(fs::is_symlink(link));
}

// A file written where none was has the bits a new file gets under the umask,
// less those its source lacks: a copy of a private file stays private.
TEST_F(CliLinksTest, NewFileIsNoMoreOpenThanItsSource) {
  const struct {
    mode_t source;
    mode_t written;  // under umask 022
  } cases[] = {{0600, 0600}, {0640, 0640}, {0444, 0444}, {0755, 0644}, {0666, 0644}};
  const mode_t mask = ::umask(022);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "source" + std::to_string(i) + ".pdf";
    const fs::path source = dir_.Write(name, PdfWithPacket());
    ASSERT_EQ(::chmod(source.c_str(), cases[i].source), 0);
    const fs::path output = dir_ / ("output" + std::to_string(i) + ".pdf");
    const fs::path mirror = dir_ / ("mirror" + std::to_string(i));
    for (const auto& args : {std::vector<std::string>{"remove", "-o", output.string(), name},
                             std::vector<std::string>{"remove", "--output-dir", mirror.string(),
                                                      name}}) {
      std::vector<std::string> argv = {"sh", "-c", "cd \"$1\" && shift && exec \"$@\"", "sh",
                                       dir_.path().string(), OSTRINEL_CLI_PROGRAM};
      argv.insert(argv.end(), args.begin(), args.end());
      const ToolResult result = RunTool(argv);
      EXPECT_EQ(result.exit_code, 0) << "row " << i << " " << args[1] << "\n" << result.err;
    }
    EXPECT_EQ(ModeOf(output), cases[i].written) << "row " << i;
    EXPECT_EQ(ModeOf(mirror / name), cases[i].written) << "row " << i;
  }
  ::umask(mask);
}

// A save that fails says why after the message: the path and the system's
// reason. The rows as nobody and on a small disk need root; they are left out
// otherwise.
TEST_F(CliLinksTest, FailedSaveSaysWhy) {
  const fs::path source = dir_.Write("source.pdf", PdfWithPacket(64 * 1024));
  fs::create_directories(dir_ / "folder");
  const fs::path readOnly = dir_ / "read-only";
  fs::create_directories(readOnly);
  const fs::path theirs = dir_.Write("read-only/theirs.pdf", PdfWithPacket());
  ASSERT_EQ(::chmod(theirs.c_str(), 0644), 0);
  if (IsRoot()) {
    ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNogroup), 0);
    ASSERT_EQ(::chown(readOnly.c_str(), kNobody, kNogroup), 0);
  }
  ASSERT_EQ(::chmod(readOnly.c_str(), 0555), 0);
  const fs::path disk = dir_ / "small-disk";
  fs::create_directories(disk);
  const std::vector<std::string> asNobody = {"--reuid=nobody", "--regid=nogroup",
                                             "--clear-groups"};
  const std::string program = IsRoot() ? Program() : OSTRINEL_CLI_PROGRAM;
  const struct {
    const char* comment;
    std::vector<std::string> argv;
    std::string target;  // the reason's path
    const char* reason;
    bool needsRoot;
  } cases[] = {
      {"-o into a folder that does not exist",
       {OSTRINEL_CLI_PROGRAM, "remove", "-o", (dir_ / "missing/out.pdf").string(), source.string()},
       (dir_ / "missing/out.pdf").string(), "No such file or directory", false},
      {"-o names a folder",
       {OSTRINEL_CLI_PROGRAM, "remove", "-o", (dir_ / "folder").string(), source.string()},
       (dir_ / "folder").string(), "Is a directory", false},
      {"nobody cleans their file in a read-only folder",
       {"setpriv", asNobody[0], asNobody[1], asNobody[2], program, "remove", theirs.string()},
       theirs.string(), "Permission denied", true},
      {"-o onto a disk too small for the file",
       {"unshare", "-m", "sh", "-c",
        "mount -t tmpfs -o size=16k tmpfs \"$1\" && shift && exec \"$@\"", "sh", disk.string(),
        OSTRINEL_CLI_PROGRAM, "remove", "-o", (disk / "out.pdf").string(), source.string()},
       (disk / "out.pdf").string(), "No space left on device", true},
      {"-o past the file size limit",
       {"prlimit", "--fsize=16384", OSTRINEL_CLI_PROGRAM, "remove", "-o",
        (dir_ / "too-large.pdf").string(), source.string()},
       (dir_ / "too-large.pdf").string(), "File too large", false},
  };
  bool leftOut = false;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string at = "row " + std::to_string(i) + ": " + cases[i].comment;
    if (cases[i].needsRoot && (!IsRoot() || !testing::HaveTool(cases[i].argv[0]))) {
      leftOut = true;
      continue;
    }
    const ToolResult result = RunTool(cases[i].argv);
    EXPECT_EQ(result.exit_code, 1) << at << "\n" << result.err;
    const std::string line = std::string(kClearErrorMessage) + " " + cases[i].target + ": " +
                             cases[i].reason + "\n";
    EXPECT_NE(result.err.find(line), std::string::npos) << at << "\n" << result.err;
  }
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
  EXPECT_FALSE(fs::exists(dir_ / "too-large.pdf"));
  ::chmod(readOnly.c_str(), 0755);
  if (leftOut) GTEST_SKIP() << "the rows as nobody and on a small disk need root";
}

}  // namespace
}  // namespace ostrinel
