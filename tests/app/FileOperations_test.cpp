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

TEST_F(FileOperationsTest, ClearFileAttributesAddsOwnerWriteOnly) {
  const struct {
    int before;
    int after;
  } cases[] = {
      {0444, 0644},    // read-only for all: only the owner may write afterwards
      {0400, 0600},    // private read-only
      {0555, 0755},    // execute bits kept
      {0640, 0640},    // already writable: unchanged
      {01444, 01644},  // sticky bit kept
  };
  const std::string file = dir_ + "/f.pdf";
  std::ofstream(file) << "x";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ::chmod(file.c_str(), cases[i].before);
    EXPECT_TRUE(ClearFileAttributes(file)) << "case " << i;
    struct stat status {};
    ::stat(file.c_str(), &status);
    EXPECT_EQ(static_cast<int>(status.st_mode & 07777), cases[i].after) << "case " << i;
  }
  EXPECT_FALSE(ClearFileAttributes(dir_ + "/missing.pdf"));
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
