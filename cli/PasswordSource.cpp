#include "PasswordSource.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>

#include "TerminalText.h"
#include "support/VovovODEStopRequest.h"

namespace ostrinel {
namespace {

// Passwords longer than this are no passwords; the rest of such a line is dropped.
constexpr size_t kMaxPasswordLineBytes = 4096;

// The first line that next() gives byte by byte (nothing at the end), without "\n"
// or "\r\n"; false when it gives nothing at all.
template <typename NextByte>
bool FirstLineOf(NextByte next, std::string* line) {
  line->clear();
  bool any = false;
  while (line->size() < kMaxPasswordLineBytes) {
    const std::optional<char> c = next();
    if (!c) break;
    any = true;
    if (*c == '\n') break;
    *line += *c;
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return any;
}

bool FirstLine(std::istream& in, std::string* line) {
  return FirstLineOf(
      [&in]() -> std::optional<char> {
        char c = 0;
        return in.get(c) ? std::optional<char>(c) : std::nullopt;
      },
      line);
}

// The first line of the file open on fd, as FirstLine; *failure is set to the errno
// value of a read that fails.
void FirstLineOfFile(int fd, std::string* line, int* failure) {
  FirstLineOf(
      [fd, failure]() -> std::optional<char> {
        char c = 0;
        ssize_t got = 0;
        do got = ::read(fd, &c, 1);
        while (got < 0 && errno == EINTR);
        if (got < 0) *failure = errno;
        return got == 1 ? std::optional<char>(c) : std::nullopt;
      },
      line);
}

// The signals that end the program by default while it waits for a password. Their
// handler below gives the terminal its echo back before the signal does its work.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE};

// What the handler needs, set before it is installed. One question is asked at a time
// (TerminalPasswordSource's lock), so one set is enough.
termios g_saved_terminal{};
struct sigaction g_previous[std::size(kEndingSignals)];
volatile std::sig_atomic_t g_echo_off = 0;
// The write end of the question's wake-up pipe, -1 when no question waits.
volatile std::sig_atomic_t g_wake_fd = -1;

// Restores the terminal (what it had typed is dropped, so it cannot reach the shell),
// wakes the question's wait, puts back the handler the signal had before and sends
// the signal again, to take its course once this handler returns. Calls only
// async-signal-safe functions.
extern "C" void RestoreTerminalAndResend(int signal) {
  const int saved_errno = errno;
  if (g_echo_off != 0) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved_terminal);
  g_echo_off = 0;
  if (g_wake_fd >= 0) (void)!::write(g_wake_fd, "", 1);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (kEndingSignals[i] == signal) ::sigaction(signal, &g_previous[i], nullptr);
  }
  ::raise(signal);
  errno = saved_errno;
}

// Echo of the terminal on standard input off for the life of the object, restored
// after on every way out: the end of the scope, an exception, and a signal that ends
// the program (Ctrl-C at the question). A signal the program ignores stays ignored.
// Such a signal also writes to a pipe, whose read end WakeFd() gives: a wait that
// watches it ends whenever the signal came, before the wait began included.
class TEchoOff {
 public:
  TEchoOff() {
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
    g_wake_fd = wake_[1];
    if (::tcgetattr(STDIN_FILENO, &g_saved_terminal) != 0) return;
    termios quiet = g_saved_terminal;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    struct sigaction handler {};
    handler.sa_handler = RestoreTerminalAndResend;
    ::sigemptyset(&handler.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      ::sigaction(kEndingSignals[i], nullptr, &g_previous[i]);
      if (g_previous[i].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[i], &handler, nullptr);
    }
    g_echo_off = 1;
    active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~TEchoOff() {
    if (g_echo_off != 0 && active_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved_terminal);
    g_echo_off = 0;
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      ::sigaction(kEndingSignals[i], &g_previous[i], nullptr);
    }
    g_wake_fd = -1;
    for (const int fd : wake_) {
      if (fd >= 0) ::close(fd);
    }
  }
  TEchoOff(const TEchoOff&) = delete;
  TEchoOff& operator=(const TEchoOff&) = delete;

  int WakeFd() const { return wake_[0]; }

 private:
  bool active_ = false;
  int wake_[2] = {-1, -1};
};

// The first line typed on standard input, as FirstLine; nothing once a stop was asked
// for or a signal wrote to wake_fd. Each byte is waited for with poll, so that a
// signal that came just before the wait still ends it.
bool FirstLineOfTerminal(int wake_fd, std::string* line) {
  return FirstLineOf(
      [wake_fd]() -> std::optional<char> {
        for (;;) {
          if (StopRequested()) return std::nullopt;
          pollfd ready[] = {{STDIN_FILENO, POLLIN, 0}, {wake_fd, POLLIN, 0}};
          const int count = wake_fd >= 0 ? 2 : 1;
          if (::poll(ready, count, -1) < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
          }
          if (count == 2 && ready[1].revents != 0) return std::nullopt;
          char c = 0;
          const ssize_t got = ::read(STDIN_FILENO, &c, 1);
          if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
          return got == 1 ? std::optional<char>(c) : std::nullopt;
        }
      },
      line);
}

}  // namespace

WorkflowView::PasswordAnswer FixedPasswordSource::Next(const std::string&, bool again,
                                                       std::string* password) {
  if (again) return WorkflowView::PasswordAnswer::kUnavailable;
  *password = password_;
  return WorkflowView::PasswordAnswer::kGiven;
}

WorkflowView::PasswordAnswer TerminalPasswordSource::Next(const std::string& name, bool again,
                                                          std::string* password) {
  const std::lock_guard<std::mutex> lock(mutex_);
  bool read = false;
  {
    // Echo goes off before the question shows, so that nothing typed at once after it
    // is shown.
    TEchoOff quiet;
    std::cerr << (again ? "Wrong password. " : "") << "Password for " << TerminalText(name) << ": "
              << std::flush;
    read = FirstLineOfTerminal(quiet.WakeFd(), password);
  }
  std::cerr << '\n';
  if (!read || password->empty()) return WorkflowView::PasswordAnswer::kUnavailable;
  return WorkflowView::PasswordAnswer::kGiven;
}

bool ReadPasswordFile(const std::string& path, std::istream& in, std::string* password,
                      std::string* error) {
  if (path == "-") {
    FirstLine(in, password);
    return true;
  }
  // A folder opens for reading but gives no line, which would pass for the empty
  // password; it is refused like a file that cannot be read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  struct stat info {};
  int failure = fd < 0                    ? errno
                : ::fstat(fd, &info) != 0 ? errno
                : S_ISDIR(info.st_mode)   ? EISDIR
                                          : 0;
  if (failure == 0) FirstLineOfFile(fd, password, &failure);
  if (fd >= 0) ::close(fd);
  if (failure == 0) return true;
  password->clear();
  *error = "cannot read the password file " + path + ": " + std::strerror(failure);
  return false;
}

}  // namespace ostrinel
