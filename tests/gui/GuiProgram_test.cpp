// The `ostrinel-gui` program as a whole, run on Qt's offscreen platform.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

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
  for (const char* picture : {"main-summary.png", "main-full-metadata.png", "about.png"}) {
    std::error_code missing;
    EXPECT_GT(std::filesystem::file_size(dir / "pictures" / picture, missing), 0u) << picture;
    EXPECT_FALSE(missing) << picture;
  }
}

}  // namespace
}  // namespace ostrinel
