#include "StopSignals.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "support/VovovODEStopRequest.h"

namespace ostrinel {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The stop signals of the living StopSignals object, set before it is marked active.
sigset_t g_signals;
std::atomic<bool> g_active{false};
// Set as the living object goes: the next signal the watcher takes, its own wake-up
// call or one that finds the work done, ends it.
std::atomic<bool> g_closing{false};

// The threads that take the stop signals themselves (StopSignalsHere).
std::mutex g_waiters_mutex;
std::vector<pthread_t> g_waiters;

// Runs only on a thread that does not block the signal: a StopSignalsHere thread, or
// the terminal's handler there passing the signal on (PasswordSource.cpp). Makes the
// request, nothing else: async-signal-safe.
extern "C" void OnStopSignal(int signal) {
  RequestStop(signal);
}

// The watcher hands the signal to each thread waiting on the terminal, whose wait it
// ends: the kernel gave it to the watcher, which does not wait on anything else.
void ForwardToWaiters(int signal) {
  const std::lock_guard<std::mutex> lock(g_waiters_mutex);
  for (const pthread_t thread : g_waiters) ::pthread_kill(thread, signal);
}

}  // namespace

StopSignals::StopSignals() {
  ::sigemptyset(&signals_);
  for (const int signal : kStopSignals) {
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
      ::sigaddset(&signals_, signal);
      any_ = true;
    }
  }
  if (!any_) return;
  struct sigaction handler {};
  handler.sa_handler = OnStopSignal;
  handler.sa_mask = signals_;
  // No SA_RESTART: the read of a waiting thread ends with EINTR instead of going on.
  handler.sa_flags = 0;
  for (const int signal : kStopSignals) {
    if (::sigismember(&signals_, signal) == 1) ::sigaction(signal, &handler, nullptr);
  }
  ::pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  g_signals = signals_;
  g_active = true;
  watcher_ = std::thread([this] { Watch(); });
}

// The signals stay blocked: one that comes now finds the work done, and the program
// ends with the status it has.
StopSignals::~StopSignals() {
  if (!watcher_.joinable()) return;
  g_closing = true;
  for (const int signal : kStopSignals) {
    if (::sigismember(&signals_, signal) != 1) continue;
    ::pthread_kill(watcher_.native_handle(), signal);
    break;
  }
  watcher_.join();
  g_active = false;
}

void StopSignals::Watch() {
  for (;;) {
    const int signal = ::sigwaitinfo(&signals_, nullptr);
    if (signal < 0) continue;  // EINTR
    if (g_closing) return;
    RequestStop(signal);
    ForwardToWaiters(signal);
  }
}

// The thread is listed before it unblocks the signals: a signal the watcher takes in
// between is forwarded, and stays pending until the unblock delivers it here.
StopSignalsHere::StopSignalsHere() : active_(g_active) {
  if (!active_) return;
  {
    const std::lock_guard<std::mutex> lock(g_waiters_mutex);
    g_waiters.push_back(::pthread_self());
  }
  ::pthread_sigmask(SIG_UNBLOCK, &g_signals, nullptr);
}

// Blocked again before it leaves the list; a forwarded signal that comes in between
// stays pending, blocked, and is never delivered.
StopSignalsHere::~StopSignalsHere() {
  if (!active_) return;
  ::pthread_sigmask(SIG_BLOCK, &g_signals, nullptr);
  const std::lock_guard<std::mutex> lock(g_waiters_mutex);
  const auto self = std::find_if(g_waiters.begin(), g_waiters.end(), [](pthread_t thread) {
    return ::pthread_equal(thread, ::pthread_self()) != 0;
  });
  if (self != g_waiters.end()) g_waiters.erase(self);
}

int ExitStatusAfterStop(int status) {
  const int signal = StopSignal();
  return signal > 0 ? 128 + signal : status;
}

std::string StopSignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
  }
  return "signal " + std::to_string(signal);
}

}  // namespace ostrinel
