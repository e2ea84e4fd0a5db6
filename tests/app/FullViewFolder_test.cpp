#include "FullViewFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace ostrinel {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

TEST(FullViewFolderTest, PrefersAnAbsoluteXdgCacheHome) {
  const struct {
    const char* xdg_cache_home;
    const char* home;
    const char* folder;
  } cases[] = {
      {"/c", "/h", "/c/ostrinel"},            // XDG_CACHE_HOME wins
      {nullptr, "/h", "/h/.cache/ostrinel"},  // unset
      {"", "/h", "/h/.cache/ostrinel"},       // empty
      {"rel", "/h", "/h/.cache/ostrinel"},    // relative values are ignored
      {nullptr, nullptr, ""},                 // no home either
      {nullptr, "h", ""},                     // a relative home is no home
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(FullViewFolder(cases[i].xdg_cache_home, cases[i].home), cases[i].folder)
        << "case " << i;
  }
}

int ModeOf(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

TEST(OpenPrivateFolderTest, CreatesMissingFoldersPrivateAndLeavesOthers) {
  const testing::TempDir temp;
  const std::string dir = temp.path().string();
  ::chmod(dir.c_str(), 0755);
  std::string error;

  EXPECT_TRUE(OpenPrivateFolder(dir + "/cache/ostrinel", &error).valid()) << error;
  EXPECT_EQ(ModeOf(dir), 0755);
  EXPECT_EQ(ModeOf(dir + "/cache"), 0700);
  EXPECT_EQ(ModeOf(dir + "/cache/ostrinel"), 0700);
  EXPECT_TRUE(OpenPrivateFolder(dir + "/cache/ostrinel", &error).valid()) << error;

  std::ofstream(dir + "/file") << "x";
  EXPECT_FALSE(OpenPrivateFolder(dir + "/file", &error).valid());
  EXPECT_EQ(error, "cannot create " + dir + "/file: not a directory");
  EXPECT_FALSE(OpenPrivateFolder("", &error).valid());
}

// A folder that others may enter, or a link in its place, is refused by name: a file
// in it could be read by them, or swapped for a link that sends the write elsewhere.
TEST(OpenPrivateFolderTest, RefusesAFolderOpenToOthersOrALink) {
  const testing::TempDir temp;
  const std::string dir = temp.path().string();
  std::filesystem::create_directory(dir + "/elsewhere");
  const struct {
    const char* comment;
    int mode;           // of the folder made; 0: a link to dir/elsewhere instead
    std::string error;  // empty: accepted
  } cases[] = {
      {"private", 0700, ""},
      {"open to everybody", 0777, "other users may use it (mode 0777)"},
      {"group may read", 0750, "other users may use it (mode 0750)"},
      {"others may pass", 0701, "other users may use it (mode 0701)"},
      {"sticky and open, as /tmp", 01777, "other users may use it (mode 1777)"},
      {"a link to a private folder", 0, "it is a symbolic link"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string folder = dir + "/case" + std::to_string(i);
    if (cases[i].mode == 0) {
      std::filesystem::create_directory_symlink(dir + "/elsewhere", folder);
    } else {
      std::filesystem::create_directory(folder);
      ::chmod(folder.c_str(), static_cast<mode_t>(cases[i].mode));
    }
    std::string error;
    const bool opened = OpenPrivateFolder(folder, &error).valid();
    EXPECT_EQ(opened, cases[i].error.empty()) << "case " << i << ": " << cases[i].comment;
    if (!cases[i].error.empty()) {
      EXPECT_EQ(error, "cannot use " + folder + ": " + cases[i].error)
          << "case " << i << ": " << cases[i].comment;
    }
    // A refused folder is left as it was found.
    if (cases[i].mode != 0) {
      EXPECT_EQ(ModeOf(folder), cases[i].mode) << "case " << i;
    }
  }
}

// The cache folder of another user, open to all as an attacker would leave it, is
// not used by root either, whom no mode keeps out.
TEST(OpenPrivateFolderTest, RefusesAFolderOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  const testing::TempDir temp;
  const std::string folder = temp.path().string() + "/ostrinel";
  for (const int mode : {0700, 0777}) {
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), kNobody, kNogroup), 0);
    ::chmod(folder.c_str(), static_cast<mode_t>(mode));
    std::string error;
    EXPECT_FALSE(OpenPrivateFolder(folder, &error).valid()) << "mode " << mode;
    EXPECT_EQ(error, "cannot use " + folder + ": it belongs to another user") << "mode " << mode;
    std::filesystem::remove(folder);
  }
}

}  // namespace
}  // namespace ostrinel
