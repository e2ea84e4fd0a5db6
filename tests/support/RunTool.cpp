/*
 * Runs outside programs and captures what they print and how they end. RunTool forks, sends the
 * child's output and errors into two pipes, empties both and only then collects the exit status.
 * The page helpers build on it and read the text that pdfinfo or qpdf prints.
 */
#include "support/RunTool.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace ostrinel::testing {

namespace {

// Reads both pipes until the child closes them; polling both avoids a
// deadlock when the child fills one pipe while we wait on the other.
void DrainPipes(int out_fd, int err_fd, ToolResult& result) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_count = 2;
  char buffer[65536];
  while (open_count > 0) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      // A hang-up also leads to a read: it fetches what is still in the pipe, and a later read of
      // 0 closes it.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        // poll ignores negative descriptors, so a closed pipe no longer wakes the loop.
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

}  // namespace

ToolResult RunTool(const std::vector<std::string>& argv) {
  ToolResult result;
  int out_pipe[2], err_pipe[2];
  if (argv.empty() || pipe(out_pipe) != 0) return result;
  if (pipe(err_pipe) != 0) {
    close(out_pipe[0]);
    close(out_pipe[1]);
    return result;
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    close(out_pipe[0]);
    close(err_pipe[0]);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails; _exit skips the exit handlers and buffered output copied
    // from the parent.
    _exit(127);
  }
  // While the parent holds a write end, its reads would never see the end of the output.
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (pid < 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    return result;
  }
  // Draining comes before waiting, since a child blocked on a full pipe would never exit.
  DrainPipes(out_pipe[0], err_pipe[0], result);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code and gives -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool HaveTool(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

std::string PageCount(const std::string& path) {
  const std::string info = RunTool({"pdfinfo", path}).out;
  const size_t label = info.find("Pages:");
  if (label == std::string::npos) {
    const std::string pages = RunTool({"qpdf", "--show-npages", path}).out;
    return pages.substr(0, pages.find('\n'));
  }
  // 6 is the length of "Pages:", so "Pages:   12" gives "12".
  const size_t start = info.find_first_not_of(' ', label + 6);
  if (start == std::string::npos) return "";
  return info.substr(start, info.find('\n', start) - start);
}

bool QpdfFindsPages(const std::string& path) {
  const ToolResult pages = RunTool({"qpdf", "--show-npages", path});
  return QpdfRead(pages.exit_code) && std::atoi(pages.out.c_str()) > 0;
}

}  // namespace ostrinel::testing
