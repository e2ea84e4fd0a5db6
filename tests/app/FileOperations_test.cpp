#include "FileOperations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

class FileOperationsTest : public ::testing::Test {
 protected:
  testing::TempDir temp_;
  const std::string dir_ = temp_.path().string();
};

TEST(GetFileExtensionTest, TakesTheTextAfterTheLastDotOfTheFileName) {
  const struct {
    const char* name;
    const char* extension;
  } cases[] = {
      {"/home/a/b.pdf", "pdf"},       // usual
      {"b.PDF", "PDF"},               // case kept
      {"/a.d/b", ""},                 // the dot belongs to a folder
      {"/a/b.tar.gz", "gz"},          // last dot wins
      {"/a/b.", ""},                  // nothing after the dot
      {"/a/.pdf", "pdf"},             // a hidden file named only by its extension
      {"name", ""},                   // no dot at all
      {"/a/b.pdf:x\\y", "pdf:x\\y"},  // colon and backslash are plain characters here
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(GetFileExtension(cases[i].name), cases[i].extension) << "case " << i;
  }
}

// A save needs no write permission on the file it replaces, so nothing is made
// writable: not a read-only file, not the folder an output name may turn out to be.
TEST_F(FileOperationsTest, ClearFileAttributesChangesNoMode) {
  const std::string file = dir_ + "/f.pdf";
  const std::string folder = dir_ + "/folder";
  std::ofstream(file) << "x";
  std::filesystem::create_directory(folder);
  const struct {
    std::string name;
    int mode;
    bool answer;
  } cases[] = {
      {file, 0444, true},     // read-only for all
      {file, 01400, true},    // private read-only, sticky
      {folder, 0555, false},  // a read-only folder stays read-only
      {dir_ + "/missing.pdf", -1, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    if (cases[i].mode >= 0) ::chmod(cases[i].name.c_str(), cases[i].mode);
    EXPECT_EQ(ClearFileAttributes(cases[i].name), cases[i].answer) << "case " << i;
    struct stat status {};
    const int mode =
        ::stat(cases[i].name.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
    EXPECT_EQ(mode, cases[i].mode) << "case " << i;
  }
  ::chmod(folder.c_str(), 0755);
}

TEST_F(FileOperationsTest, WriteTextFileWritesTheBytesExactly) {
  const std::string file = dir_ + "/t.xml";
  std::ofstream(file) << "a longer earlier content";
  const std::string text("<a>\0\xFF</a>", 9);
  std::string error;
  ASSERT_TRUE(WriteTextFile(text, file, &error)) << error;
  EXPECT_EQ(testing::ReadFile(file), text);

  EXPECT_FALSE(WriteTextFile(text, file + "/below-a-file", &error));
  EXPECT_EQ(error, "cannot write " + file + "/below-a-file: Not a directory");
}

TEST_F(FileOperationsTest, IsExistingDirectory) {
  std::ofstream(dir_ + "/file") << "x";
  std::filesystem::create_directory_symlink(dir_, dir_ + "/link");
  EXPECT_TRUE(IsExistingDirectory(dir_));
  EXPECT_TRUE(IsExistingDirectory(dir_ + "/link"));
  EXPECT_FALSE(IsExistingDirectory(dir_ + "/file"));
  EXPECT_FALSE(IsExistingDirectory(dir_ + "/missing"));
}

}  // namespace
}  // namespace ostrinel
