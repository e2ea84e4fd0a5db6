/*
 * Runs the existence check, deletion and opening of files by wide name against real entries in a
 * temporary folder. The fixture fills that folder anew before each test, so a test may delete from
 * it without affecting the others. Names are built from the folder's path and then passed to the
 * calls, and the results are compared with what the standard library sees.
 */
#include "support/VovovODEFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::AsciiWide;
using testing::TempDir;

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("plain.pdf", "x");
    fs::create_directory(dir_ / "folder");
    fs::create_symlink(dir_ / "plain.pdf", dir_ / "link.pdf");
    // The target is never created; making a link does not need one, so this yields a link that
    // leads nowhere.
    fs::create_symlink(dir_ / "gone.pdf", dir_ / "dangling.pdf");
    SetModificationTime(dir_.Write("epoch.pdf", "x"), 0);            // before DOS times
    SetModificationTime(dir_.Write("future.pdf", "x"), 7258118400);  // the year 2200
  }
  // Sets access and modification time alike. It must run after the file is written, since writing
  // would renew the time.
  static void SetModificationTime(const fs::path& path, time_t when) {
    const utimbuf times{when, when};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
  }
  std::u16string Name(const std::string& file) const { return AsciiWide((dir_ / file).string()); }

  TempDir dir_;
};

// The s suffix keeps the NUL inside the name: cut there, it would read plain.pdf, which exists,
// and the row would wrongly give true.
TEST_F(FilesTest, FileExistsForRegularFilesOnly) {
  using namespace std::string_literals;
  struct Case {
    std::u16string name;
    bool exists;
  };
  const Case kCases[] = {
      {Name("plain.pdf"), true},
      {Name("epoch.pdf"), true},  // the modification time plays no part
      {Name("future.pdf"), true},
      {Name("link.pdf"), true},  // a link to a file is followed
      {Name("dangling.pdf"), false},
      {Name("folder"), false},  // directories are not files
      {Name("missing.pdf"), false},
      {Name("plain.pdf") + u"\0x"s, false},
      {u"", false},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(WideFileExists(kCases[i].name), kCases[i].exists) << "case " << i;
  }
}

TEST_F(FilesTest, DeleteFile) {
  EXPECT_TRUE(WideDeleteFile(Name("plain.pdf")));
  EXPECT_FALSE(fs::exists(dir_ / "plain.pdf"));
  // The file is gone by now, so a second deletion reports failure.
  EXPECT_FALSE(WideDeleteFile(Name("plain.pdf")));
  EXPECT_FALSE(WideDeleteFile(Name("folder")));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
}

TEST_F(FilesTest, OpenWideFileStream) {
  std::unique_ptr<TVovovODEWideFileStream> stream = OpenWideFileStream(Name("plain.pdf"), 0x20);
  ASSERT_NE(stream, nullptr);
  // SetUp wrote a single byte to this file.
  EXPECT_EQ(stream->Size(), 1);
  EXPECT_THROW(OpenWideFileStream(Name("missing.pdf"), 0x20), EVovovODEFileCreateError);
}

}  // namespace
}  // namespace ostrinel
