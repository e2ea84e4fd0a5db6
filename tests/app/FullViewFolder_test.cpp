#include "FullViewFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace ostrinel {
namespace {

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

TEST(CreatePrivateFolderTest, CreatesMissingFoldersPrivateAndLeavesOthers) {
  const testing::TempDir temp;
  const std::string dir = temp.path().string();
  ::chmod(dir.c_str(), 0755);
  std::string error;

  ASSERT_TRUE(CreatePrivateFolder(dir + "/cache/ostrinel", &error)) << error;
  EXPECT_EQ(ModeOf(dir), 0755);
  EXPECT_EQ(ModeOf(dir + "/cache"), 0700);
  EXPECT_EQ(ModeOf(dir + "/cache/ostrinel"), 0700);
  EXPECT_TRUE(CreatePrivateFolder(dir + "/cache/ostrinel", &error)) << error;

  std::ofstream(dir + "/file") << "x";
  EXPECT_FALSE(CreatePrivateFolder(dir + "/file", &error));
  EXPECT_EQ(error, "cannot create " + dir + "/file: not a directory");
  EXPECT_FALSE(CreatePrivateFolder("", &error));
}

}  // namespace
}  // namespace ostrinel
