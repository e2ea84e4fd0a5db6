#include "StopSignalPipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "support/VovovODEStopRequest.h"

namespace ostrinel {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The write end for the handler; -1 while no object lives.
volatile sig_atomic_t g_wake_fd = -1;
struct sigaction g_previous[std::size(kStopSignals)];
bool g_installed[std::size(kStopSignals)] = {};

// One byte per signal; a full pipe holds a wake-up already, so a write that fails
// loses nothing. errno is kept for the code the signal interrupted.
extern "C" void OnStopSignal(int signal) {
  const int saved_errno = errno;
  RequestStop(signal);
  const int fd = g_wake_fd;
  if (fd >= 0) {
    const char wake = 1;
    const ssize_t written = ::write(fd, &wake, 1);
    static_cast<void>(written);
  }
  errno = saved_errno;
}

}  // namespace

StopSignalPipe::StopSignalPipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  read_end_ = ends[0];
  write_end_ = ends[1];
  g_wake_fd = write_end_;
  struct sigaction handler {};
  handler.sa_handler = OnStopSignal;
  ::sigemptyset(&handler.sa_mask);
  handler.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    if (::sigaction(kStopSignals[i], nullptr, &g_previous[i]) != 0 ||
        g_previous[i].sa_handler == SIG_IGN) {
      continue;
    }
    g_installed[i] = ::sigaction(kStopSignals[i], &handler, nullptr) == 0;
  }
}

StopSignalPipe::~StopSignalPipe() {
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    if (g_installed[i]) ::sigaction(kStopSignals[i], &g_previous[i], nullptr);
    g_installed[i] = false;
  }
  g_wake_fd = -1;
  if (read_end_ >= 0) ::close(read_end_);
  if (write_end_ >= 0) ::close(write_end_);
}

int StopSignalPipe::ExitStatus(int status) {
  const int signal = StopSignal();
  return signal > 0 ? 128 + signal : status;
}

}  // namespace ostrinel
