// Who may use a file after `ostrinel remove` rewrote it: the same people as
// before. The new file keeps the old one's mode, owner (else group) and ACL;
// a failed save or an output that is no file changes no mode at all. Judged
// with stat and getfacl, run as the caller and, through setpriv, as other
// users.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MetadataWorkflow.h"
#include "helpers/OnePagePdf.h"
#include "helpers/TinyPdf.h"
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
// A group that nobody is given for a run: a team sharing files.
constexpr gid_t kTeam = 4242;

// One page and an XMP packet naming its producer.
std::string PdfWithPacket() {
  test::TinyPdf pdf;
  test::AddOnePage(pdf, "/Metadata 4 0 R");
  pdf.Stream(4, "/Type /Metadata /Subtype /XML",
             "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
             "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
             "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' pdf:Producer='" +
                 std::string(kSecret) + "'/></rdf:RDF></x:xmpmeta>");
  return pdf.Finish(pdf.Table("/Root 1 0 R"));
}

struct stat StatOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info;
}

mode_t ModeOf(const fs::path& path) {
  return StatOf(path).st_mode & 07777;
}

// getfacl's entries for the file, without the header that names it.
std::string AclOf(const fs::path& path) {
  return RunTool({"getfacl", "--omit-header", "--absolute-names", path.string()}).out;
}

class CliFileSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Other users must reach the folders made below.
    fs::permissions(dir_.path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  }

  // The program, copied where any user may run it (the build folder may lie
  // where nobody cannot reach).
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

  // `ostrinel remove args`, as the caller or, when as is not empty, through
  // setpriv with those options (user, group, supplementary groups).
  ToolResult Remove(const std::vector<std::string>& as, const std::vector<std::string>& args) {
    std::vector<std::string> argv = as;
    if (!as.empty()) argv.insert(argv.begin(), "setpriv");
    argv.push_back(as.empty() ? std::string(OSTRINEL_CLI_PROGRAM) : Program());
    argv.push_back("remove");
    argv.insert(argv.end(), args.begin(), args.end());
    return RunTool(argv);
  }

  // Writes bytes to path, in a folder made for it, and gives the file mode,
  // owner and group. False when that fails.
  bool Place(const fs::path& path, const std::string& bytes, mode_t mode, uid_t owner,
             gid_t group) {
    fs::create_directories(path.parent_path());
    dir_.Write(path.lexically_relative(dir_.path()).string(), bytes);
    return Own(path, mode, owner, group);
  }

  static bool Own(const fs::path& path, mode_t mode, uid_t owner, gid_t group) {
    return ::chown(path.c_str(), owner, group) == 0 && ::chmod(path.c_str(), mode) == 0;
  }

  TempDir dir_;
};

// The cleaned file has the mode and ACL of the original, whatever the umask
// would give a new file; the ACL is read back by getfacl.
TEST_F(CliFileSafetyTest, ModeAndAclAreKept) {
  if (!testing::HaveTool("setfacl") || !testing::HaveTool("getfacl")) {
    GTEST_SKIP() << "setfacl and getfacl (package acl) are needed";
  }
  const struct {
    const char* comment;
    mode_t mode;
    const char* acl;  // setfacl -m's entries; empty for none
  } cases[] = {
      {"read-only for all", 0444, ""},
      {"private", 0600, ""},
      {"private, and one other user may read", 0600, "u:nobody:r"},
      {"group-readable, and one more group may write", 0640, "g:nogroup:rw"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string at = "row " + std::to_string(i) + ": " + cases[i].comment;
    const fs::path file = dir_.Write("doc" + std::to_string(i) + ".pdf", PdfWithPacket());
    ASSERT_EQ(::chmod(file.c_str(), cases[i].mode), 0) << at;
    if (*cases[i].acl != '\0' &&
        RunTool({"setfacl", "-m", cases[i].acl, file.string()}).exit_code != 0) {
      GTEST_SKIP() << "the file system takes no ACLs here";
    }
    const std::string acl = AclOf(file);
    const mode_t mode = ModeOf(file);

    const ToolResult result = Remove({}, {file.string()});
    EXPECT_EQ(result.exit_code, 0) << at << "\n" << result.err;
    EXPECT_EQ(ReadFile(file).find(kSecret), std::string::npos) << at;
    EXPECT_EQ(ModeOf(file), mode) << at;
    EXPECT_EQ(AclOf(file), acl) << at;
  }
}

// A user attribute is metadata and is listed as going; the ACL is access
// control and is not listed.
TEST_F(CliFileSafetyTest, DryRunListsUserAttributesButNotTheAcl) {
  if (!testing::HaveTool("setfacl")) GTEST_SKIP() << "setfacl (package acl) is needed";
  const fs::path file = dir_.Write("doc.pdf", PdfWithPacket());
  if (::setxattr(file.c_str(), "user.origin", "https://example.org", 19, 0) != 0 ||
      RunTool({"setfacl", "-m", "u:nobody:r", file.string()}).exit_code != 0) {
    GTEST_SKIP() << "the file system takes no user attributes or ACLs here";
  }
  const ToolResult result = Remove({}, {"--dry-run", file.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("file-xattr  file  user.origin (19 bytes)"), std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find("posix_acl"), std::string::npos) << result.out;
}

// Saves by root and by other users, over a file in a folder each row sets
// up: whose the new file is, its mode, what the user is told, and that a save
// that cannot be made changes no mode, neither of the file nor of a folder.
TEST_F(CliFileSafetyTest, OwnerGroupAndModesAcrossUsers) {
  if (::geteuid() != 0 || !testing::HaveTool("setpriv")) {
    GTEST_SKIP() << "needs root and setpriv to act as other users";
  }
  // Who runs the remove: root, nobody alone, or nobody in the team's group.
  enum Who { kAsRoot, kStranger, kTeamMember };
  const std::vector<std::string> setpriv[] = {
      {},
      {"--reuid=nobody", "--regid=nogroup", "--clear-groups"},
      {"--reuid=nobody", "--regid=nogroup", "--groups=" + std::to_string(kTeam)},
  };
  const struct {
    const char* comment;
    Who who;
    mode_t folderMode;
    uid_t folderOwner;
    mode_t mode;  // of the file, before and after
    uid_t owner;
    gid_t group;
    const char* output;  // -o's name in the folder ("." the folder); empty: none
    int exitCode;
    uid_t ownerAfter;
    gid_t groupAfter;
    std::string_view note;  // a line that standard error holds; empty: none
  } cases[] = {
      {"root cleans another user's private file", kAsRoot, 0755, kRoot, 0600, kNobody, kNogroup, "",
       0, kNobody, kNogroup, ""},
      {"a team member cleans a shared file: the group stays", kTeamMember, 0777, kRoot, 0640, kRoot,
       kTeam, "", 0, kNobody, kTeam, kGroupKeptNote},
      {"a stranger cleans a file: owner and group are lost", kStranger, 0777, kRoot, 0644, kRoot,
       kTeam, "", 0, kNobody, kNogroup, kOwnerNotKeptNote},
      {"the save fails in a read-only folder: the read-only file stays so", kStranger, 0555,
       kNobody, 0444, kNobody, kNogroup, "", 1, kNobody, kNogroup, ""},
      {"-o names a read-only folder: refused, the folder stays read-only", kAsRoot, 0555, kRoot,
       0644, kRoot, kRoot, ".", 1, kRoot, kRoot, ""},
      {"-o names a file in a read-only folder: refused", kStranger, 0555, kNobody, 0644, kNobody,
       kNogroup, "out.pdf", 1, kNobody, kNogroup, ""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string at = "row " + std::to_string(i) + ": " + cases[i].comment;
    const fs::path folder = dir_ / ("folder" + std::to_string(i));
    const fs::path file = folder / "doc.pdf";
    const std::string source = PdfWithPacket();
    ASSERT_TRUE(Place(file, source, cases[i].mode, cases[i].owner, cases[i].group)) << at;
    ASSERT_TRUE(Own(folder, cases[i].folderMode, cases[i].folderOwner, kNogroup)) << at;
    std::vector<std::string> args = {file.string()};
    const std::string output = *cases[i].output ? (folder / cases[i].output).string() : "";
    if (!output.empty()) args.insert(args.begin(), {"-o", output});

    const ToolResult result = Remove(setpriv[cases[i].who], args);
    EXPECT_EQ(result.exit_code, cases[i].exitCode) << at << "\n" << result.err;
    const bool cleaned = cases[i].exitCode == 0 && output.empty();
    EXPECT_EQ(ReadFile(file) == source, !cleaned) << at;
    EXPECT_EQ(ModeOf(file), cases[i].mode) << at;
    EXPECT_EQ(StatOf(file).st_uid, cases[i].ownerAfter) << at;
    EXPECT_EQ(StatOf(file).st_gid, cases[i].groupAfter) << at;
    EXPECT_EQ(ModeOf(folder), cases[i].folderMode) << at;
    const std::string& err = result.err;
    const std::string noteLine = ": " + std::string(cases[i].note) + "\n";
    if (cases[i].note.empty()) {
      EXPECT_EQ(err.find("could not be kept"), std::string::npos) << at << "\n" << err;
    } else {
      EXPECT_NE(err.find(noteLine), std::string::npos) << at << "\n" << err;
    }
    if (!output.empty() && std::string(cases[i].output) != ".") {
      EXPECT_FALSE(fs::exists(output)) << at;
    }
    ::chmod(folder.c_str(), 0755);
  }
}

}  // namespace
}  // namespace ostrinel
