#include "FileCollector.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/AsNobody.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::TempDir;

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

TEST(FileCollectorTest, ReadsNamesByLineOrByNul) {
  const struct {
    std::string input;
    bool null_separated;
    Names names;
  } cases[] = {
      {"a.pdf\nb c.pdf\n", false, {"a.pdf", "b c.pdf"}},
      // no line end after the last name; empty lines skipped
      {"a.pdf\n\n\nb.pdf", false, {"a.pdf", "b.pdf"}},
      // with NUL, a line end is part of a name
      {std::string("new\nline.pdf\0b.pdf\0", 20), true, {"new\nline.pdf", "b.pdf"}},
      {std::string("\0\0a.pdf", 7), true, {"a.pdf"}},
      {"", false, {}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::istringstream in(cases[i].input);
    Names names;
    EXPECT_TRUE(ReadNames(in, cases[i].null_separated, &names)) << "case " << i;
    EXPECT_EQ(names, cases[i].names) << "case " << i;
  }
}

// A tree with PDFs in any case, other files, a link to a folder (not followed) and a
// link to a PDF (passed by and listed as skipped).
class FileCollectorTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "in/b/deep");
    fs::create_directories(dir_ / "elsewhere");
    dir_.Write("in/z.pdf", "12345");
    dir_.Write("in/a.PDF", "1");
    dir_.Write("in/notes.txt", "x");
    dir_.Write("in/pdf", "x");
    dir_.Write("in/b/deep/c.Pdf", "");
    dir_.Write("in/b/readme", "");
    dir_.Write("elsewhere/hidden.pdf", "");
    fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "in/b/link");
    fs::create_symlink(dir_ / "in/z.pdf", dir_ / "in/b/zlink.pdf");
  }

  // The names of the files relative to the temporary folder.
  Names Relative(const CollectedFiles& collected) const {
    Names names;
    for (const BatchFile& file : collected.files) {
      names.push_back(fs::path(file.name).lexically_relative(dir_.path()).string());
    }
    return names;
  }

  TempDir dir_;
};

TEST_F(FileCollectorTreeTest, RecursiveTakesPdfsBelowFoldersInNameOrder) {
  const std::string in = (dir_ / "in").string();
  const CollectedFiles collected = CollectFiles({in, (dir_ / "in/notes.txt").string()}, true);
  EXPECT_TRUE(collected.failures.empty());
  // a file named directly is taken whatever its name
  EXPECT_EQ(Relative(collected), (Names{"in/a.PDF", "in/b/deep/c.Pdf", "in/z.pdf", "in/notes.txt"}));
  ASSERT_EQ(collected.files.size(), 4u);
  EXPECT_EQ(collected.files[1].relative, "b/deep/c.Pdf");
  EXPECT_EQ(collected.files[2].relative, "z.pdf");
  EXPECT_EQ(collected.files[2].size, 5u);
  EXPECT_EQ(collected.skipped, Names{(dir_ / "in/b/zlink.pdf").string()});
}

TEST_F(FileCollectorTreeTest, WithoutRecursiveAFolderIsAFile) {
  const CollectedFiles collected = CollectFiles({(dir_ / "in").string()}, false);
  ASSERT_EQ(collected.files.size(), 1u);
  EXPECT_EQ(collected.files[0].name, (dir_ / "in").string());
}

TEST_F(FileCollectorTreeTest, NamesGivenDirectlyKeepTheirPlaceOrHaveNone) {
  const struct {
    std::string name;
    std::string relative;
  } cases[] = {
      {"a/b.pdf", "a/b.pdf"},
      {"./a/./b.pdf", "a/b.pdf"},
      {"/abs/x.pdf", "abs/x.pdf"},
      {"a/../b.pdf", "b.pdf"},
      // climbing out of the current folder leaves no place in a mirrored tree
      {"../x.pdf", ""},
      {"a/../../x.pdf", ""},
      {".", ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const CollectedFiles collected = CollectFiles({cases[i].name}, false);
    ASSERT_EQ(collected.files.size(), 1u) << "case " << i;
    EXPECT_EQ(collected.files[0].relative, cases[i].relative) << "case " << i;
  }
}

TEST_F(FileCollectorTreeTest, AnUnreadableFolderIsNamedAndTheRestTaken) {
  if (::geteuid() == 0) {
    // Root reads every folder: the case runs again as a user whom the mode refuses.
    if (!testing::HaveTool("setpriv")) GTEST_SKIP() << "no setpriv to run this as nobody";
    testing::ExpectPassedAsNobody(testing::RerunAsNobody());
    return;
  }
  fs::permissions(dir_ / "in/b", fs::perms::owner_all, fs::perm_options::remove);
  const CollectedFiles collected = CollectFiles({(dir_ / "in").string()}, true);
  fs::permissions(dir_ / "in/b", fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(Relative(collected), (Names{"in/a.PDF", "in/z.pdf"}));
  ASSERT_EQ(collected.failures.size(), 1u);
  EXPECT_TRUE(
      collected.failures[0].starts_with((dir_ / "in/b").string() + ": cannot read the folder: "))
      << collected.failures[0];
}

}  // namespace
}  // namespace ostrinel
