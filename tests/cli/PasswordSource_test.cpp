// Where the command line takes a password: the first line of a password file, and
// the question on the terminal, run through the program on a pseudo-terminal as a
// user runs it in a terminal window.
#include "PasswordSource.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/AsNobody.h"
#include "support/Corpus.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

namespace fs = std::filesystem;

using testing::TempDir;

// A file that needs its user password, so that the program asks for one.
constexpr char kLockedFile[] = "pypdf__r2-user-password.pdf";
// A bound on the wait for the program's question and its end, so that a program that
// hangs fails the test instead of stopping the suite; no measure of speed.
constexpr int kPatienceMs = 60000;

TEST(PasswordSourceTest, ReadsTheFirstLineOrNamesWhyNot) {
  const TempDir dir;
  dir.Write("pw.txt", "s3cret\r\nsecond\n");
  dir.Write("empty.txt", "");
  fs::create_directory(dir / "folder");
  const struct {
    std::string path;
    const char* in;  // standard input
    bool read;
    const char* password;
    std::string error;  // empty: none
  } cases[] = {
      {(dir / "pw.txt").string(), "", true, "s3cret", ""},
      {(dir / "empty.txt").string(), "", true, "", ""},  // the empty password
      {"-", "from input\nmore", true, "from input", ""},
      {(dir / "none").string(), "", false, "",
       "cannot read the password file " + (dir / "none").string() + ": No such file or directory"},
      // A folder is no empty password.
      {(dir / "folder").string(), "", false, "",
       "cannot read the password file " + (dir / "folder").string() + ": Is a directory"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::istringstream in(cases[i].in);
    std::string password = "stale";
    std::string error;
    EXPECT_EQ(ReadPasswordFile(cases[i].path, in, &password, &error), cases[i].read)
        << "case " << i;
    EXPECT_EQ(password, cases[i].password) << "case " << i;
    EXPECT_EQ(error, cases[i].error) << "case " << i;
  }
}

TEST(PasswordSourceTest, AFileThatMayNotBeReadIsNamed) {
  if (::geteuid() == 0) {
    // Root reads every file: the case runs again as a user whom the mode refuses.
    if (!testing::HaveTool("setpriv")) GTEST_SKIP() << "no setpriv to run this as nobody";
    testing::ExpectPassedAsNobody(testing::RerunAsNobody());
    return;
  }
  const TempDir dir;
  const std::string path = dir.Write("pw.txt", "s3cret\n").string();
  fs::permissions(path, fs::perms::none);
  std::istringstream in;
  std::string password;
  std::string error;
  EXPECT_FALSE(ReadPasswordFile(path, in, &password, &error));
  EXPECT_EQ(error, "cannot read the password file " + path + ": Permission denied");
  EXPECT_EQ(password, "");
}

// What the program wrote to the terminal until it holds text, or the wait ran out.
std::string ReadUntil(int terminal, const std::string& text) {
  std::string seen;
  while (seen.find(text) == std::string::npos) {
    pollfd ready{terminal, POLLIN, 0};
    if (::poll(&ready, 1, kPatienceMs) <= 0) break;
    char buffer[256];
    const ssize_t got = ::read(terminal, buffer, sizeof buffer);
    if (got <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  return seen;
}

// The status of child once it ended; one that has not ended within the patience is
// killed, so that the test fails rather than hangs.
int WaitForEnd(pid_t child) {
  int status = 0;
  for (int waited = 0; waited < kPatienceMs; waited += 10) {
    if (::waitpid(child, &status, WNOHANG) == child) return status;
    ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return status;
}

bool EchoOn(int terminal) {
  termios settings{};
  return ::tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
}

// Ctrl-C while the program waits for the password ends it, and the terminal echoes
// again, as the shell needs it to. The question names the file with its controls
// escaped.
TEST(PasswordSourceTest, CtrlCAtTheQuestionGivesTheTerminalItsEchoBack) {
  const fs::path locked = fs::path(testing::CorpusDir()) / kLockedFile;
  if (!fs::exists(locked)) GTEST_SKIP() << "no corpus file " << kLockedFile;
  const TempDir dir;
  const fs::path copy = dir / "\x1b[2Jlocked.pdf";
  fs::copy_file(locked, copy);
  ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) GTEST_SKIP() << "no pseudo-terminal can be made here";
  if (child == 0) {
    // As in a terminal window, whatever the test runner ignores.
    ::signal(SIGINT, SIG_DFL);
    ::execl(OSTRINEL_CLI_PROGRAM, OSTRINEL_CLI_PROGRAM, "show", copy.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const std::string question = "Password for " + (dir / "\\x1b[2Jlocked.pdf").string() + ": ";
  const std::string seen = ReadUntil(terminal, question);
  EXPECT_NE(seen.find(question), std::string::npos) << seen;
  EXPECT_EQ(seen.find('\x1b'), std::string::npos) << seen;
  EXPECT_FALSE(EchoOn(terminal)) << "the password is not shown while it is typed";
  EXPECT_EQ(::write(terminal, "\x03", 1), 1);  // Ctrl-C, as the user types it
  const int status = WaitForEnd(child);
  EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) ||
              (WIFEXITED(status) && WEXITSTATUS(status) == 130))
      << "status " << status;
  EXPECT_TRUE(EchoOn(terminal)) << "the terminal was left without echo";
  ::close(terminal);
}

}  // namespace
}  // namespace ostrinel
