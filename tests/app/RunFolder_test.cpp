// The window's run folders: private, gone with the window, and removed by a later run
// once the process that made them is gone, but never another's or through a link.
#include "RunFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// A process number that no process has: the kernel gives only numbers below pid_max.
pid_t GonePid() {
  std::ifstream in("/proc/sys/kernel/pid_max");
  pid_t pid_max = 0;
  in >> pid_max;
  return pid_max > 0 ? pid_max : 4194304;
}

int ModeOf(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

// A run folder as a window leaves it: private, with its full-view file.
std::string PlantRunFolder(const std::string& base, const std::string& name) {
  const std::string folder = base + "/" + name;
  fs::create_directories(folder);
  ::chmod(folder.c_str(), 0700);
  std::ofstream(folder + "/tempmeta.xml") << "<secret/>";
  return folder;
}

class RunFolderTest : public ::testing::Test {
 protected:
  RunFolderTest() {
    fs::create_directory(base_);
    ::chmod(base_.c_str(), 0700);
  }

  testing::TempDir temp_;
  const std::string base_ = temp_.path().string() + "/ostrinel";
};

TEST_F(RunFolderTest, StaleFoldersOfThisMachineGoAndNoOthers) {
  const std::string dead = std::to_string(GonePid());
  const std::string host = RunFolderPrefix(1).substr(std::string("run-1-").size());
  fs::create_directory(temp_.path() / "target");
  std::ofstream(temp_.path() / "target" / "tempmeta.xml") << "<kept/>";
  const struct {
    const char* comment;
    std::string name;
    bool link;  // a link to the folder "target" beside the base, not a folder
    bool gone;
  } cases[] = {
      {"a process that is gone", "run-" + dead + "-" + host + "Ab12Cd", false, true},
      {"a live process (the test's parent)", RunFolderPrefix(::getppid()) + "Ab12Cd", false, false},
      {"this process", RunFolderPrefix(::getpid()) + "Ab12Cd", false, false},
      {"a process gone on another machine", "run-" + dead + "-x" + host + "Ab12Cd", false, false},
      {"a name with no process in it", "run-Ab12Cd", false, false},
      {"not a run folder", "cache-" + dead + "-" + host + "Ab12Cd", false, false},
      {"a link named as a stale folder", "run-" + dead + "-" + host + "Ln12Cd", true, false},
  };
  for (const auto& row : cases) {
    if (row.link) {
      fs::create_directory_symlink(temp_.path() / "target", base_ + "/" + row.name);
    } else {
      PlantRunFolder(base_, row.name);
    }
  }

  RemoveStaleRunFolders(base_);

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(fs::exists(fs::symlink_status(base_ + "/" + cases[i].name)), !cases[i].gone)
        << "case " << i << ": " << cases[i].comment;
  }
  EXPECT_EQ(testing::ReadFile(temp_.path() / "target" / "tempmeta.xml"), "<kept/>");
}

// Only the user's own folders go, and only from a base that is private: in a base open
// to others, anyone could have named a folder as a stale one.
TEST_F(RunFolderTest, NothingGoesFromABaseOpenToOthers) {
  const std::string stale = PlantRunFolder(base_, RunFolderPrefix(GonePid()) + "Ab12Cd");
  ::chmod(base_.c_str(), 0777);
  RemoveStaleRunFolders(base_);
  EXPECT_TRUE(fs::exists(stale + "/tempmeta.xml"));
  ::chmod(base_.c_str(), 0700);
  RemoveStaleRunFolders(base_);
  EXPECT_FALSE(fs::exists(stale));
}

TEST_F(RunFolderTest, AStaleFolderOfAnotherUserStays) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  const std::string stale = PlantRunFolder(base_, RunFolderPrefix(GonePid()) + "Ab12Cd");
  ASSERT_EQ(::chown(stale.c_str(), kNobody, kNogroup), 0);
  RemoveStaleRunFolders(base_);
  EXPECT_TRUE(fs::exists(stale + "/tempmeta.xml"));
}

// The window's own folder: made private on first use, after the stale ones went, and
// gone with what it holds when the object goes.
TEST_F(RunFolderTest, OwnFolderIsPrivateAndGoesWithTheObject) {
  const std::string stale = PlantRunFolder(base_, RunFolderPrefix(GonePid()) + "Ab12Cd");
  std::string made;
  {
    RunFolder folder(base_);
    std::string error;
    made = folder.Path(&error);
    ASSERT_FALSE(made.empty()) << error;
    EXPECT_EQ(folder.Path(&error), made);
    const std::string name = fs::path(made).filename().string();
    EXPECT_EQ(name.rfind(RunFolderPrefix(::getpid()), 0), 0u) << name;
    EXPECT_EQ(name.size(), RunFolderPrefix(::getpid()).size() + 6) << name;
    EXPECT_EQ(ModeOf(made), 0700);
    EXPECT_FALSE(fs::exists(stale));
    std::ofstream(made + "/tempmeta.xml") << "<secret/>";
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(fs::is_empty(base_));
}

TEST_F(RunFolderTest, ABaseOpenToOthersIsRefusedByName) {
  ::chmod(base_.c_str(), 0777);
  RunFolder folder(base_);
  std::string error;
  EXPECT_EQ(folder.Path(&error), "");
  EXPECT_EQ(error, "cannot use " + base_ + ": other users may use it (mode 0777)");
  EXPECT_TRUE(fs::is_empty(base_));
}

}  // namespace
}  // namespace ostrinel
