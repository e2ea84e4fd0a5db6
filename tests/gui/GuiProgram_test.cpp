// The `ostrinel-gui` program as a whole, run on Qt's offscreen platform.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using ostrinel::testing::ReadFile;
using ostrinel::testing::RunTool;
using ostrinel::testing::TempDir;

TEST(GuiProgramTest, AnswersVersionAndHelp) {
  const auto version = RunTool({OSTRINEL_GUI_PROGRAM, "--version"});
  EXPECT_EQ(version.exit_code, 0) << version.err;
  EXPECT_EQ(version.out, "Ostrinel 2.5.3\n");
  const auto help = RunTool({OSTRINEL_GUI_PROGRAM, "--help"});
  EXPECT_EQ(help.exit_code, 0) << help.err;
  EXPECT_NE(help.out.find("[FILE...]"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("screenshot"), std::string::npos) << "a hidden option";
}

// Opens the sample named on the command line, answers what it shows and takes the
// pictures of the windows.
TEST(GuiProgramTest, TakesPicturesOfItsWindows) {
  const TempDir temp;
  const std::filesystem::path& dir = temp.path();
  ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  const auto run =
      RunTool({OSTRINEL_GUI_PROGRAM, "--screenshot", dir / "pictures", OSTRINEL_SAMPLE_PDF});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  for (const char* picture : {"main-summary.png", "main-full-metadata.png",
                              "main-everything-found.png", "about.png"}) {
    std::error_code missing;
    EXPECT_GT(std::filesystem::file_size(dir / "pictures" / picture, missing), 0u) << picture;
    EXPECT_FALSE(missing) << picture;
  }
}

// A name on the command line that is not UTF-8 opens the file of exactly its bytes, not
// the look-alike with U+FFFD in their place (which is no PDF: opening it would bring up
// a message box, and its picture).
TEST(GuiProgramTest, OpensTheFileNamedByTheBytesOfItsArgument) {
  const TempDir temp;
  const std::filesystem::path& dir = temp.path();
  ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  temp.Write("caf\xE9.pdf", ReadFile(OSTRINEL_SAMPLE_PDF));
  temp.Write("caf\xEF\xBF\xBD.pdf", "not a PDF");
  const auto run = RunTool(
      {OSTRINEL_GUI_PROGRAM, "--screenshot", dir / "pictures", (dir / "caf\xE9.pdf").string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> pictures;
  std::error_code missing;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "pictures", missing)) {
    pictures.push_back(entry.path().filename().string());
  }
  std::sort(pictures.begin(), pictures.end());
  EXPECT_EQ(pictures, (std::vector<std::string>{"about.png", "main-everything-found.png",
                                                "main-full-metadata.png", "main-summary.png"}));
}

}  // namespace
}  // namespace ostrinel
