#include "support/VovovODEReplacementFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

TEST(ReplacementFileTest, CommitReplacesTheFileKeepingItsModeWithOwnerWrite) {
  struct Case {
    mode_t before, after;
  } cases[] = {
      {0644, 0644},
      {0600, 0600},
      {0755, 0755},
      // A read-only file becomes writable by its owner.
      {0444, 0644},
      {0440, 0640},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    TempDir dir;
    fs::path target = dir.Write("doc.pdf", "old");
    ASSERT_EQ(::chmod(target.c_str(), cases[i].before), 0);
    ASSERT_TRUE(Replace(target, "new")) << "row " << i;
    EXPECT_EQ(ReadFile(target), "new") << "row " << i;
    EXPECT_EQ(ModeOf(target), cases[i].after) << "row " << i;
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

// An unprivileged owner and group that root can give files to.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

struct stat StatOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info;
}

// Root cleaning another user's file: the new file belongs to that user. A
// user who may not give files away (here root turned into kOtherUser in a
// child) still replaces the file, which then is theirs, and is told so.
TEST(ReplacementFileTest, KeepsOwnerAndGroupOrSaysItCouldNot) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
  TempDir dir;
  fs::path target = dir.Write("doc.pdf", "old");
  ASSERT_EQ(::chown(target.c_str(), kOtherUser, kOtherGroup), 0);
  auto file = TVovovODEReplacementFile::Create(AsciiWide(target.string()));
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->OwnerKept());
  ASSERT_TRUE(file->Write("new", 3) == 3 && file->Commit());
  EXPECT_EQ(StatOf(target).st_uid, kOtherUser);
  EXPECT_EQ(StatOf(target).st_gid, kOtherGroup);

  ASSERT_EQ(::chown(target.c_str(), 0, 0), 0);
  ::chmod(target.c_str(), 0666);
  ::chmod(dir.path().c_str(), 0777);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0) ::_exit(3);
    auto replacement = TVovovODEReplacementFile::Create(AsciiWide(target.string()));
    if (replacement == nullptr || replacement->Write("newer", 5) != 5) ::_exit(4);
    const bool kept = replacement->OwnerKept();
    ::_exit(replacement->Commit() ? (kept ? 1 : 0) : 5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(target), "newer");
  EXPECT_EQ(StatOf(target).st_uid, kOtherUser);
}

}  // namespace
}  // namespace ostrinel
