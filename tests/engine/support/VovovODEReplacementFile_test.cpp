#include "support/VovovODEReplacementFile.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "helpers/PosixAcl.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::AsciiWide;
using testing::ReadFile;
using testing::TempDir;

namespace fs = std::filesystem;

// Writes bytes through a replacement of target and commits it.
bool Replace(const fs::path& target, const std::string& bytes) {
  auto file = TVovovODEReplacementFile::Create(AsciiWide(target.string()));
  if (file == nullptr) return false;
  auto size = static_cast<int64_t>(bytes.size());
  return file->Write(bytes.data(), size) == size && file->Commit();
}

size_t EntryCount(const fs::path& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// While it is written, the new file is open to its creator only, whatever the
// target's mode; the committed file has the target's mode bits exactly.
TEST(ReplacementFileTest, NewFileIsPrivateUntilCommitThenTakesTheTargetsMode) {
  const mode_t modes[] = {0644, 0600, 0755, 0444, 0440, 0666, 0400};
  for (size_t i = 0; i < std::size(modes); ++i) {
    TempDir dir;
    fs::path target = dir.Write("doc.pdf", "old");
    ASSERT_EQ(::chmod(target.c_str(), modes[i]), 0);
    auto file = TVovovODEReplacementFile::Create(AsciiWide(target.string()));
    ASSERT_NE(file, nullptr) << "row " << i;
    struct stat made {};
    ASSERT_EQ(::fstat(file->Handle(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0600u) << "row " << i;
    EXPECT_EQ(ModeOf(file->TemporaryPath()), 0600u) << "row " << i;
    ASSERT_TRUE(file->Write("new", 3) == 3 && file->Commit()) << "row " << i;
    EXPECT_EQ(ReadFile(target), "new") << "row " << i;
    EXPECT_EQ(ModeOf(target), modes[i]) << "row " << i;
    EXPECT_EQ(EntryCount(dir.path()), 1u) << "row " << i;
  }
}

TEST(ReplacementFileTest, NewFileGetsTheUsualModeOfACreatedFile) {
  TempDir dir;
  mode_t mask = ::umask(022);
  EXPECT_TRUE(Replace(dir / "new.pdf", "bytes"));
  ::umask(mask);
  EXPECT_EQ(ReadFile(dir / "new.pdf"), "bytes");
  EXPECT_EQ(ModeOf(dir / "new.pdf"), 0644u);
}

// The link stays a link and the file at the end of the chain gets the bytes.
TEST(ReplacementFileTest, FollowsSymbolicLinks) {
  struct Case {
    // Links made in order as (name, target); the save goes through the first.
    std::vector<std::pair<std::string, std::string>> links;
    std::string finalName;
  } cases[] = {
      {{{"link.pdf", "real.pdf"}}, "real.pdf"},
      // A chain, with a relative link into a subfolder.
      {{{"link.pdf", "sub/mid.pdf"}, {"sub/mid.pdf", "../real.pdf"}}, "real.pdf"},
      // A dangling link: the file it names is created.
      {{{"link.pdf", "sub/absent.pdf"}}, "sub/absent.pdf"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    TempDir dir;
    fs::create_directory(dir / "sub");
    dir.Write("real.pdf", "old");
    for (const auto& [name, target] : cases[i].links) fs::create_symlink(target, dir / name);
    ASSERT_TRUE(Replace(dir / cases[i].links.front().first, "new")) << "row " << i;
    for (const auto& link : cases[i].links) {
      EXPECT_TRUE(fs::is_symlink(dir / link.first)) << "row " << i;
    }
    EXPECT_EQ(ReadFile(dir / cases[i].finalName), "new") << "row " << i;
  }
}

TEST(ReplacementFileTest, CannotReplaceWhatIsNoFileInAnExistingFolder) {
  TempDir dir;
  fs::create_directory(dir / "folder");
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  for (const fs::path& target : {dir / "missing" / "doc.pdf", dir / "folder", dir / "loop-a"}) {
    EXPECT_EQ(TVovovODEReplacementFile::Create(AsciiWide(target.string())), nullptr) << target;
  }
  EXPECT_EQ(TVovovODEReplacementFile::Create(std::u16string(u"a\0b", 3)), nullptr);
  EXPECT_EQ(EntryCount(dir.path()), 3u);
}

// Create says why it made no new file, naming the path; a target that must
// not be a link is refused as one, also a link that leads nowhere yet.
TEST(ReplacementFileTest, SaysWhyNoReplacementCanBeMade) {
  TempDir dir;
  fs::create_directory(dir / "folder");
  dir.Write("real.pdf", "old");
  fs::create_symlink("real.pdf", dir / "link.pdf");
  fs::create_symlink("absent.pdf", dir / "dangling.pdf");
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  const struct {
    std::string target;
    bool refuseLink;
    std::string failure;
  } cases[] = {
      {"missing/doc.pdf", false, "missing/doc.pdf: No such file or directory"},
      {"folder", false, "folder: Is a directory"},
      {"loop-a", false, "loop-a: Too many levels of symbolic links"},
      {"link.pdf", true, "link.pdf: is a symbolic link; nothing is written through it"},
      {"dangling.pdf", true, "dangling.pdf: is a symbolic link; nothing is written through it"},
  };
  TVovovODEReplacementOptions options;
  for (size_t i = 0; i < std::size(cases); ++i) {
    options.RefuseLink = cases[i].refuseLink;
    std::string failure;
    const std::string target = (dir / cases[i].target).string();
    EXPECT_EQ(TVovovODEReplacementFile::Create(AsciiWide(target), options, &failure), nullptr)
        << "row " << i;
    EXPECT_EQ(failure, (dir / cases[i].failure).string()) << "row " << i;
  }
  EXPECT_EQ(ReadFile(dir / "real.pdf"), "old");
  EXPECT_EQ(EntryCount(dir.path()), 6u);
}

TEST(ReplacementFileTest, WithoutCommitTheTargetStaysAndTheNewFileGoes) {
  TempDir dir;
  fs::path target = dir.Write("doc.pdf", "old");
  std::string temporary;
  {
    auto file = TVovovODEReplacementFile::Create(AsciiWide(target.string()));
    ASSERT_NE(file, nullptr);
    temporary = file->TemporaryPath();
    EXPECT_EQ(fs::path(temporary).parent_path(), dir.path());
    EXPECT_EQ(file->Write("new", 3), 3);
    EXPECT_EQ(file->Size(), 3);
    EXPECT_TRUE(fs::exists(temporary));
  }
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(EntryCount(dir.path()), 1u);
}

// The value of the attribute name on path; nothing when it has none.
std::optional<std::string> Attribute(const fs::path& path, const char* name) {
  char value[1024];
  const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  if (size < 0) return std::nullopt;
  return std::string(value, static_cast<size_t>(size));
}

// Who may use the file is kept: its ACL and security label come along, a
// user attribute (metadata) does not. A default ACL of the folder, which the
// new file picks up on creation, does not widen a target that had no ACL.
TEST(ReplacementFileTest, KeepsAccessControlAttributesOnly) {
  TempDir dir;
  const std::string acl = test::AclGivingOneUserRead(65534);
  fs::path target = dir.Write("doc.pdf", "old");
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  if (::setxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
    GTEST_SKIP() << "the file system takes no ACLs here (errno " << errno << ")";
  }
  const bool labelled = ::setxattr(target.c_str(), "security.ostrinel", "label", 5, 0) == 0;
  ASSERT_EQ(::setxattr(target.c_str(), "user.origin", "https://example.org", 19, 0), 0);
  const mode_t mode = ModeOf(target);

  ASSERT_TRUE(Replace(target, "new"));
  EXPECT_EQ(Attribute(target, "system.posix_acl_access"), acl);
  if (labelled) {
    EXPECT_EQ(Attribute(target, "security.ostrinel"), "label");
  }
  EXPECT_EQ(Attribute(target, "user.origin"), std::nullopt);
  EXPECT_EQ(ModeOf(target), mode);

  fs::path plain = dir.Write("plain.pdf", "old");
  ASSERT_EQ(::chmod(plain.c_str(), 0640), 0);
  ASSERT_EQ(::setxattr(dir.path().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0),
            0);
  ASSERT_TRUE(Replace(plain, "new"));
  EXPECT_EQ(Attribute(plain, "system.posix_acl_access"), std::nullopt);
  EXPECT_EQ(ModeOf(plain), 0640u);
}

// An unprivileged owner and group that root can give files to.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

struct stat StatOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info;
}

// Replaces target in a child that runs as kOtherUser with the supplementary
// groups given, and answers how that went: -1 when the replacement failed,
// else 2 * OwnerKept + GroupKept.
int ReplaceAsOtherUser(const fs::path& target, const std::vector<gid_t>& groups) {
  pid_t child = ::fork();
  if (child < 0) return -2;
  if (child == 0) {
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kOtherGroup) != 0 ||
        ::setuid(kOtherUser) != 0) {
      ::_exit(100);
    }
    auto replacement = TVovovODEReplacementFile::Create(AsciiWide(target.string()));
    if (replacement == nullptr || replacement->Write("newer", 5) != 5) ::_exit(101);
    if (!replacement->Commit()) ::_exit(102);
    ::_exit((replacement->OwnerKept() ? 2 : 0) + (replacement->GroupKept() ? 1 : 0));
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -3;
  return WEXITSTATUS(status) >= 100 ? -1 : WEXITSTATUS(status);
}

// Root cleaning another user's file: the new file belongs to that user. A
// user who may not give files away still replaces the file, which then is
// theirs; its group stays when the user is in it. Either way they are told.
TEST(ReplacementFileTest, KeepsOwnerAndGroupOrTheGroupAloneAndSaysWhich) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
  TempDir dir;
  fs::path target = dir.Write("doc.pdf", "old");
  ASSERT_EQ(::chown(target.c_str(), kOtherUser, kOtherGroup), 0);
  auto file = TVovovODEReplacementFile::Create(AsciiWide(target.string()));
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->Write("new", 3) == 3 && file->Commit());
  EXPECT_TRUE(file->OwnerKept());
  EXPECT_TRUE(file->GroupKept());
  EXPECT_EQ(StatOf(target).st_uid, kOtherUser);
  EXPECT_EQ(StatOf(target).st_gid, kOtherGroup);

  constexpr gid_t kTeam = 4242;
  const struct {
    std::vector<gid_t> groups;  // of the user who saves
    int kept;                   // 2 * owner kept + group kept
    gid_t group;                // of the new file
  } cases[] = {
      {{}, 0, kOtherGroup},
      {{kTeam}, 1, kTeam},
  };
  ::chmod(dir.path().c_str(), 0777);
  for (size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_EQ(::chown(target.c_str(), 0, kTeam), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    EXPECT_EQ(ReplaceAsOtherUser(target, cases[i].groups), cases[i].kept) << "row " << i;
    EXPECT_EQ(ReadFile(target), "newer") << "row " << i;
    EXPECT_EQ(StatOf(target).st_uid, kOtherUser) << "row " << i;
    EXPECT_EQ(StatOf(target).st_gid, cases[i].group) << "row " << i;
    EXPECT_EQ(ModeOf(target), 0640u) << "row " << i;
  }
}

}  // namespace
}  // namespace ostrinel
