#include "OutputMirror.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::TempDir;

namespace fs = std::filesystem;

TEST(OutputMirrorTest, PlacesFilesBelowTheFolderAndRefusesClashes) {
  TempDir dir;
  const std::string in = dir.Write("a.pdf", "x").string();
  const std::string out = (dir / "out").string();
  const std::vector<BatchFile> files = {
      {"in/a.pdf", "a.pdf", 0},
      {"in/sub/b.pdf", "sub/b.pdf", 0},
      {"../c.pdf", "", 0},          // no place
      {"other/a.pdf", "a.pdf", 0},  // same output as the first
      {in, "a.pdf", 0},             // same output again
  };
  const std::vector<MirrorTarget> targets = PlanMirror(out, files);
  ASSERT_EQ(targets.size(), files.size());
  EXPECT_EQ(targets[0].path, out + "/a.pdf");
  EXPECT_EQ(targets[0].refusal, "");
  EXPECT_EQ(targets[1].path, out + "/sub/b.pdf");
  EXPECT_EQ(targets[2].path, "");
  EXPECT_NE(targets[2].refusal.find("no place below " + out), std::string::npos);
  EXPECT_EQ(targets[3].refusal, out + "/a.pdf is already the output of in/a.pdf");
  EXPECT_EQ(targets[4].path, "");
}

// The output folder may hold the originals: a result never replaces its own source,
// also when a link leads there.
TEST(OutputMirrorTest, NeverTargetsTheOriginal) {
  TempDir dir;
  const std::string original = dir.Write("a.pdf", "x").string();
  fs::create_directories(dir / "out");
  fs::create_symlink(original, dir / "out/linked.pdf");
  const std::vector<MirrorTarget> targets =
      PlanMirror(dir.path().string(), {{original, "a.pdf", 0}, {"elsewhere", "out/linked.pdf", 0}});
  const std::vector<MirrorTarget> linked =
      PlanMirror((dir / "out").string(), {{original, "linked.pdf", 0}});
  EXPECT_EQ(targets[0].refusal, original + " is the file itself; the original is left alone");
  EXPECT_EQ(targets[1].refusal, "");
  EXPECT_NE(linked[0].refusal.find("is the file itself"), std::string::npos);
}

TEST(OutputMirrorTest, CreatesTheFoldersAboveAPath) {
  TempDir dir;
  std::string error;
  EXPECT_TRUE(CreateParentFolders(dir.path().string(), "x/y/z.pdf", &error)) << error;
  EXPECT_TRUE(fs::is_directory(dir / "x/y"));
  dir.Write("file", "");
  EXPECT_FALSE(CreateParentFolders(dir.path().string(), "file/z.pdf", &error));
  EXPECT_TRUE(error.starts_with("cannot create " + (dir / "file").string())) << error;
}

// Below the output folder no link is followed, to a folder or to the file, nor
// is a folder made where a link leads; the output folder itself may be a link.
TEST(OutputMirrorTest, RefusesALinkBelowTheFolder) {
  TempDir dir;
  fs::create_directories(dir / "elsewhere");
  fs::create_directories(dir / "out/real");
  fs::create_directory_symlink(dir / "out", dir / "linked-out");
  fs::create_directory_symlink(dir / "elsewhere", dir / "out/sub");
  fs::create_symlink(dir / "elsewhere/a.pdf", dir / "out/real/a.pdf");
  const std::string out = (dir / "out").string();
  const struct {
    const char* relative;
    const char* link;  // the refusal names it; empty: accepted
  } cases[] = {
      {"sub/b.pdf", "sub"},
      {"sub/new/b.pdf", "sub"},
      {"real/a.pdf", "real/a.pdf"},
      {"real/b.pdf", ""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string error;
    const bool made = CreateParentFolders(out, cases[i].relative, &error);
    EXPECT_EQ(made, *cases[i].link == '\0') << "row " << i << ": " << error;
    if (!made) {
      EXPECT_EQ(error, out + "/" + cases[i].link +
                           " is a symbolic link; nothing is written through a link below " + out)
          << "row " << i;
    }
  }
  EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
  std::string error;
  EXPECT_TRUE(CreateParentFolders((dir / "linked-out").string(), "real/c/d.pdf", &error)) << error;
  EXPECT_TRUE(fs::is_directory(dir / "out/real/c"));
}

}  // namespace
}  // namespace ostrinel
