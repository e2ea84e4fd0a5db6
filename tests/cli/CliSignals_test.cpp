// Ctrl-C, SIGTERM or SIGHUP while `ostrinel` works through a batch: it takes no further
// file, the save under way fails and removes its new file, and the program ends with
// 128 + the signal, leaving no copy of a packet behind. Each file is untouched or
// wholly cleaned. Judged from outside: the exit status, the folders' listings, the
// files' bytes and qpdf --check.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "helpers/OnePagePdf.h"
#include "helpers/TinyPdf.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;

// A bound on each wait for the program, so that one that hangs fails the test instead
// of stopping the suite; no measure of speed.
constexpr auto kPatience = std::chrono::seconds(60);
// Objects in each file: enough that its load, save and check take a while, so that
// the signal comes while the batch is under way.
constexpr int kObjects = 200000;
constexpr int kCopies = 8;
constexpr char kSecret[] = "Secret Producer";

// One page, its XMP packet, and kObjects small objects that the page tree's catalog
// reaches, so that a save writes them all.
std::string LargePdfWithPacket() {
  test::TinyPdf pdf;
  test::AddOnePage(pdf, "/Metadata 4 0 R /Extra 5 0 R");
  pdf.Stream(4, "/Type /Metadata /Subtype /XML",
             "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
             "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
             "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' pdf:Producer='" +
                 std::string(kSecret) + "'/></rdf:RDF></x:xmpmeta>");
  std::string references = "[";
  for (int i = 0; i < kObjects; ++i) references += " " + std::to_string(6 + i) + " 0 R";
  pdf.Object(5, references + " ]");
  for (int i = 0; i < kObjects; ++i) {
    pdf.Object(6 + i, "<< /N " + std::to_string(i) + " /S (text) >>");
  }
  return pdf.Finish(pdf.Table("/Root 1 0 R"));
}

// Starts the program with args, its output going to the files out and err. It takes
// the stop signals as a program started from a terminal does, whatever the test
// runner ignores or blocks.
pid_t Start(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
  std::vector<std::string> argv = {OSTRINEL_CLI_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t child = ::fork();
  if (child == 0) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::dup2(out_fd, STDOUT_FILENO);
    ::dup2(err_fd, STDERR_FILENO);
    ::execv(pointers[0], pointers.data());
    ::_exit(127);
  }
  ::close(out_fd);
  ::close(err_fd);
  return child;
}

// Waits until seen() holds; false when the child ended first or the patience ran out.
bool WaitUntil(const std::function<bool()>& seen, pid_t child) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!seen()) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return false;
    if (std::chrono::steady_clock::now() > deadline) return false;
  }
  return true;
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

// The names in folder that start with prefix and end with suffix.
std::vector<std::string> NamesIn(const fs::path& folder, const std::string& prefix,
                                 const std::string& suffix) {
  std::vector<std::string> names;
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(folder, missing)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && name.ends_with(suffix)) names.push_back(name);
  }
  return names;
}

TEST(CliSignalsTest, ASignalStopsTheBatchAndLeavesNoCopyBehind) {
  if (!testing::HaveTool("qpdf")) GTEST_SKIP() << "no qpdf to judge the cleaned files";
  const TempDir dir;
  const std::string original = LargePdfWithPacket();
  const fs::path in = dir / "in";
  const fs::path cache = dir / "cache";
  ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  const struct {
    const char* comment;
    std::vector<std::string> args;  // the files are added
    int signal;
    const char* name;
    int status;
    bool until_output;  // wait for the first result printed, not for a new file
  } cases[] = {
      {"Ctrl-C in a remove that opens each file first",
       {"remove", "--jsonl", "-j", "1"},
       SIGINT,
       "SIGINT",
       130,
       false},
      {"SIGTERM in a remove", {"remove", "-j", "1"}, SIGTERM, "SIGTERM", 143, false},
      {"SIGHUP in a remove with two workers", {"remove", "-j", "2"}, SIGHUP, "SIGHUP", 129, false},
      {"SIGTERM in a show of the packets",
       {"show", "--xml", "-j", "1"},
       SIGTERM,
       "SIGTERM",
       143,
       true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    fs::remove_all(in);
    fs::create_directories(in);
    std::vector<std::string> args = cases[i].args;
    for (int copy = 0; copy < kCopies; ++copy) {
      const fs::path file = in / ("copy" + std::to_string(copy) + ".pdf");
      std::ofstream(file, std::ios::binary) << original;
      args.push_back(file.string());
    }
    const pid_t child = Start(args, dir / "out.txt", dir / "err.txt");
    ASSERT_GT(child, 0);
    const bool caught = WaitUntil(
        [&] {
          return cases[i].until_output ? fs::file_size(dir / "out.txt") > 0
                                       : !NamesIn(in, ".", ".tmp").empty();
        },
        child);
    if (caught) ::kill(child, cases[i].signal);
    const int status = WaitForEnd(child);
    ASSERT_TRUE(caught) << "case " << i << ": the program ended before the signal";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == cases[i].status)
        << "case " << i << ": " << cases[i].comment << ": status " << status;
    const std::string err = ReadFile(dir / "err.txt");
    EXPECT_NE(err.find("stopped by " + std::string(cases[i].name)), std::string::npos)
        << "case " << i << ": " << err;
    EXPECT_EQ(NamesIn(in, ".", ""), std::vector<std::string>{})
        << "case " << i << ": " << cases[i].comment;
    EXPECT_EQ(NamesIn(cache / "ostrinel", "run-", ""), std::vector<std::string>{})
        << "case " << i << ": " << cases[i].comment;
    int untouched = 0;
    for (int copy = 0; copy < kCopies; ++copy) {
      const fs::path file = in / ("copy" + std::to_string(copy) + ".pdf");
      const std::string bytes = ReadFile(file);
      if (bytes == original) {
        ++untouched;
        continue;
      }
      EXPECT_EQ(bytes.find(kSecret), std::string::npos) << "case " << i << ", copy " << copy;
      const testing::ToolResult check = testing::RunTool({"qpdf", "--check", file.string()});
      EXPECT_TRUE(testing::QpdfRead(check.exit_code))
          << "case " << i << ", copy " << copy << ": " << check.out << check.err;
    }
    EXPECT_GT(untouched, 0) << "case " << i << ": the batch was not cut short";
  }
}

}  // namespace
}  // namespace ostrinel
