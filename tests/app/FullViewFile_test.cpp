// The window's full-view file: private to the user however it is made, never written
// through a link, and nothing written where the folder is not the user's own.
#include "FullViewFile.h"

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
using testing::ReadFile;

struct stat LinkStatus(const std::string& path) {
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return status;
}

// Sets the umask for the life of the object.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : before_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(before_); }

 private:
  mode_t before_;
};

// Whatever the folder held under the file's name, the new file is a regular file of
// mode 0600 with the text, even under a umask that would leave it open to all; a
// link there is replaced, and what it named keeps its bytes.
TEST(FullViewFileTest, IsCreatedPrivateAndNeverThroughALink) {
  const testing::TempDir temp;
  const std::string dir = temp.path().string();
  const std::string victim = temp.Write("victim", "not to be overwritten").string();
  const std::string folder = dir + "/cache/ostrinel";
  const std::string file = folder + "/tempmeta.xml";
  const ScopedUmask open_to_all(0);
  const struct {
    const char* comment;
    void (*plant)(const std::string& file, const std::string& victim);
  } cases[] = {
      {"nothing there, no folder yet", [](const std::string&, const std::string&) {}},
      {"the file of an earlier open, open to all",
       [](const std::string& file, const std::string&) {
         std::ofstream(file) << "<old/>";
         ::chmod(file.c_str(), 0666);
       }},
      {"a link to another file",
       [](const std::string& file, const std::string& victim) {
         fs::create_symlink(victim, file);
       }},
      {"a link to nowhere, which a create would follow",
       [](const std::string& file, const std::string& victim) {
         fs::create_symlink(victim + ".new", file);
       }},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    if (fs::is_directory(folder)) {
      fs::remove(file);
      cases[i].plant(file, victim);
    }
    const std::string text = "<x:xmpmeta case='" + std::to_string(i) + "'/>";
    std::string path;
    std::string error;
    ASSERT_TRUE(WriteFullViewFile(folder, text, &path, &error))
        << "case " << i << ": " << cases[i].comment << ": " << error;
    EXPECT_EQ(path, file) << "case " << i;
    const struct stat status = LinkStatus(file);
    EXPECT_TRUE(S_ISREG(status.st_mode)) << "case " << i << ": " << cases[i].comment;
    EXPECT_EQ(status.st_mode & 07777, 0600u) << "case " << i << ": " << cases[i].comment;
    EXPECT_EQ(status.st_uid, ::geteuid()) << "case " << i;
    EXPECT_EQ(ReadFile(file), text) << "case " << i;
    EXPECT_EQ(ReadFile(victim), "not to be overwritten") << "case " << i;
    EXPECT_FALSE(fs::exists(victim + ".new")) << "case " << i << ": " << cases[i].comment;
  }
  RemoveFullViewFile(file);
  EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << "removed";
}

// A folder open to others is not written into, and the reason names it.
TEST(FullViewFileTest, NothingIsWrittenInAFolderOpenToOthers) {
  const testing::TempDir temp;
  const std::string folder = temp.path().string() + "/ostrinel";
  fs::create_directory(folder);
  ::chmod(folder.c_str(), 0777);
  std::string path;
  std::string error;
  EXPECT_FALSE(WriteFullViewFile(folder, "<x/>", &path, &error));
  EXPECT_EQ(error, "cannot use " + folder + ": other users may use it (mode 0777)");
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(path, "");
}

}  // namespace
}  // namespace ostrinel
