// The command line and the per-user cache folder: `show --xml` prints the packet from
// memory, so it works where no cache folder can be made and writes nothing there; and
// a run removes the run folders that a killed window left, but no live one.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunFolder.h"
#include "helpers/OnePagePdf.h"
#include "helpers/TinyPdf.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

namespace fs = std::filesystem;
using testing::RunTool;
using testing::TempDir;
using testing::ToolResult;

constexpr char kSecret[] = "Secret Producer";

std::string PdfWithPacket() {
  test::TinyPdf pdf;
  test::AddOnePage(pdf, "/Metadata 4 0 R");
  pdf.Stream(4, "/Type /Metadata /Subtype /XML",
             "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
             "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
             "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' pdf:Producer='" +
                 std::string(kSecret) + "'/></rdf:RDF></x:xmpmeta>");
  return pdf.Finish(pdf.Table("/Root 1 0 R"));
}

// Everything below folder, by path.
std::vector<std::string> Below(const fs::path& folder) {
  std::vector<std::string> found;
  std::error_code missing;
  for (const auto& entry : fs::recursive_directory_iterator(folder, missing)) {
    found.push_back(entry.path().string());
  }
  return found;
}

class CliCacheFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Other users must reach the file and the program below.
    fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_exec |
                                     fs::perms::others_exec | fs::perms::others_read);
    file_ = dir_.Write("doc.pdf", PdfWithPacket()).string();
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
  }

  // The program, copied where any user may run it (the build folder may lie where
  // nobody cannot reach).
  std::string Program() {
    const fs::path program = dir_ / "ostrinel";
    if (!fs::exists(program)) {
      fs::copy_file(OSTRINEL_CLI_PROGRAM, program);
      fs::permissions(program, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
    }
    return program.string();
  }

  TempDir dir_;
  std::string file_;
};

void ExpectShownFromMemory(const ToolResult& run, const std::string& at) {
  EXPECT_EQ(run.exit_code, 0) << at << ": " << run.err;
  EXPECT_EQ(run.err, "") << at;
  EXPECT_NE(run.out.find("pdf:Producer='" + std::string(kSecret) + "'"), std::string::npos)
      << at << ": " << run.out;
}

// No cache folder can be made, or none is wanted: the packet is printed all the same,
// and nothing is written where one could be.
TEST_F(CliCacheFolderTest, ShowXmlNeedsNoCacheFolder) {
  const fs::path read_only = dir_ / "read-only";
  fs::create_directory(read_only);
  fs::permissions(read_only, fs::perms::owner_read | fs::perms::owner_exec);
  const fs::path a_file = dir_.Write("a-file", "");
  const struct {
    const char* comment;
    std::vector<std::string> environment;  // for env; -u NAME unsets
  } cases[] = {
      {"XDG_CACHE_HOME and HOME read-only (root may write there all the same)",
       {"XDG_CACHE_HOME=" + read_only.string(), "HOME=" + read_only.string()}},
      {"no XDG_CACHE_HOME, a HOME below which nothing can be made",
       {"-u", "XDG_CACHE_HOME", "HOME=" + a_file.string()}},
      {"XDG_CACHE_HOME a file", {"XDG_CACHE_HOME=" + a_file.string()}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::vector<std::string> argv = {"env"};
    argv.insert(argv.end(), cases[i].environment.begin(), cases[i].environment.end());
    argv.insert(argv.end(), {OSTRINEL_CLI_PROGRAM, "show", "--xml", file_});
    ExpectShownFromMemory(RunTool(argv), "case " + std::to_string(i) + ": " + cases[i].comment);
    EXPECT_EQ(Below(read_only), std::vector<std::string>{}) << "case " << i;
  }
}

// The user nobody, whose home does not exist, as daemons and sandboxes run programs.
TEST_F(CliCacheFolderTest, ShowXmlWorksForAUserWithoutAHome) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can run the program as nobody";
  if (!testing::HaveTool("setpriv")) GTEST_SKIP() << "no setpriv to run the program as nobody";
  ExpectShownFromMemory(
      RunTool({"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "env", "-u",
               "XDG_CACHE_HOME", "HOME=/nonexistent", Program(), "show", "--xml", file_}),
      "as nobody");
}

// A window killed (SIGKILL, a crash, a machine that stopped) leaves its run folder with
// the packet it showed; the next run of either program removes it, but not the folder
// of a window still open.
TEST_F(CliCacheFolderTest, ALaterRunRemovesTheRunFolderOfAKilledWindow) {
  const fs::path base = dir_ / "cache" / "ostrinel";
  fs::create_directories(base);
  fs::permissions(base, fs::perms::owner_all);
  std::ifstream pid_max_file("/proc/sys/kernel/pid_max");
  pid_t pid_max = 0;
  pid_max_file >> pid_max;
  ASSERT_GT(pid_max, 0);
  // The kernel gives only numbers below pid_max: no process has that one.
  const fs::path killed = base / (RunFolderPrefix(pid_max) + "Ab12Cd");
  const fs::path open = base / (RunFolderPrefix(::getppid()) + "Ab12Cd");
  for (const fs::path& folder : {killed, open}) {
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_all);
    std::ofstream(folder / "tempmeta.xml") << "<secret/>";
  }
  const ToolResult run = RunTool(
      {"env", "XDG_CACHE_HOME=" + (dir_ / "cache").string(), OSTRINEL_CLI_PROGRAM, "show", file_});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(open / "tempmeta.xml"));
}

}  // namespace
}  // namespace ostrinel
