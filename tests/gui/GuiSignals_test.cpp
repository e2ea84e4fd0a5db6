// `ostrinel-gui` asked to end by a signal (a logout, `kill`, Ctrl-C in its terminal)
// closes its normal way: it ends with 128 + the signal and leaves no full-view file or
// run folder behind. Run on Qt's offscreen platform.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace ostrinel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A bound on each wait for the program, so that one that hangs fails the test instead
// of stopping the suite; no measure of speed.
constexpr auto kPatience = std::chrono::seconds(60);

// The full-view files below folder.
std::vector<std::string> FullViewFilesBelow(const fs::path& folder) {
  std::vector<std::string> found;
  std::error_code missing;
  for (const auto& entry : fs::recursive_directory_iterator(folder, missing)) {
    if (entry.path().filename() == "tempmeta.xml") found.push_back(entry.path().string());
  }
  return found;
}

// Starts the program on files, with no output, taking the stop signals as a program
// started from a desktop does, whatever the test runner ignores or blocks.
pid_t Start(const std::vector<std::string>& files) {
  std::vector<std::string> argv = {OSTRINEL_GUI_PROGRAM};
  argv.insert(argv.end(), files.begin(), files.end());
  std::vector<char*> pointers;
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  const int none = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t child = ::fork();
  if (child == 0) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
    sigset_t unblocked;
    ::sigemptyset(&unblocked);
    ::sigprocmask(SIG_SETMASK, &unblocked, nullptr);
    ::dup2(none, STDOUT_FILENO);
    ::dup2(none, STDERR_FILENO);
    ::execv(pointers[0], pointers.data());
    ::_exit(127);
  }
  ::close(none);
  return child;
}

// The status of child once it ended; one that does not end within the patience is
// killed, so that the test fails rather than hangs.
int WaitForEnd(pid_t child) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) != child) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    ::usleep(1000);
  }
  return status;
}

TEST(GuiSignalsTest, ASignalClosesTheWindowAndLeavesNoFullViewFile) {
  const TempDir temp;
  const fs::path cache = temp / "cache";
  ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string unreadable = temp.Write("not-a.pdf", "not a PDF").string();
  const struct {
    const char* comment;
    std::vector<std::string> files;
    int signal;
    int status;
  } cases[] = {
      {"SIGTERM while it shows a packet", {OSTRINEL_SAMPLE_PDF}, SIGTERM, 143},
      {"SIGHUP, as at a logout", {OSTRINEL_SAMPLE_PDF}, SIGHUP, 129},
      // The second file brings up a message box, whose event loop the signal ends too.
      {"Ctrl-C with a message box up", {OSTRINEL_SAMPLE_PDF, unreadable}, SIGINT, 130},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const pid_t child = Start(cases[i].files);
    ASSERT_GT(child, 0);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    int status = 0;
    bool ended = false;
    while (FullViewFilesBelow(cache).empty() && std::chrono::steady_clock::now() < deadline) {
      ended = ::waitpid(child, &status, WNOHANG) == child;
      if (ended) break;
      ::usleep(1000);
    }
    ASSERT_FALSE(ended) << "case " << i << ": the program ended on its own, status " << status;
    ::kill(child, cases[i].signal);
    status = WaitForEnd(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == cases[i].status)
        << "case " << i << ": " << cases[i].comment << ": status " << status;
    EXPECT_EQ(FullViewFilesBelow(cache), std::vector<std::string>{})
        << "case " << i << ": " << cases[i].comment;
    std::vector<std::string> left;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(cache / "ostrinel", missing)) {
      left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{}) << "case " << i << ": " << cases[i].comment;
  }
}

}  // namespace
}  // namespace ostrinel
