#include "VovovODEStopRequest.h"

#include <atomic>

namespace ostrinel {
namespace {

// A signal handler may touch only lock-free atomics.
std::atomic<int> g_stop_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Stands for a request whose caller named no signal, so that 0 keeps meaning
// "no request".
constexpr int kUnnamedRequest = -1;

}  // namespace

void RequestStop(int signal) noexcept {
  int none = 0;
  g_stop_signal.compare_exchange_strong(none, signal != 0 ? signal : kUnnamedRequest);
}

bool StopRequested() noexcept {
  return g_stop_signal.load() != 0;
}

int StopSignal() noexcept {
  const int signal = g_stop_signal.load();
  return signal == kUnnamedRequest ? 0 : signal;
}

void ClearStopRequest() noexcept {
  g_stop_signal.store(0);
}

}  // namespace ostrinel
