#include "VovovODEMapGuard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace ostrinel {
namespace {

// Maps live at the same time: one per loaded document. Past this a load
// reads the file into memory instead, so the table stays a fixed array
// that the handler can walk without locks.
constexpr int kMaxGuardedMaps = 1024;

struct TGuardSlot {
  std::atomic<std::uintptr_t> Begin{0};
  std::atomic<std::uintptr_t> End{0};
  std::atomic<bool> Faulted{false};
};

TGuardSlot slots[kMaxGuardedMaps];
struct sigaction previousAction;
std::uintptr_t pageSize = 0;

static_assert(std::atomic<std::uintptr_t>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free,
              "the signal handler reads the slots without locks");

// A fault outside every map is none of the guard's business: it goes on as
// if the guard were not there.
void ForwardBusError(int signal, siginfo_t* info, void* context) {
  if (previousAction.sa_flags & SA_SIGINFO) {
    if (previousAction.sa_sigaction != nullptr) previousAction.sa_sigaction(signal, info, context);
    return;
  }
  if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
    previousAction.sa_handler(signal);
    return;
  }
  // Back to the default action, and the signal again: it is delivered as
  // the handler returns and ends the program with SIGBUS, whether a read
  // faulted or someone sent it.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGBUS, &fallback, nullptr);
  raise(signal);
}

// Only async-signal-safe calls: mmap, sigaction and raise are plain system
// calls.
void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (TGuardSlot& slot : slots) {
    if (address < slot.Begin.load() || address >= slot.End.load()) continue;
    void* page = reinterpret_cast<void*>(address & ~(pageSize - 1));
    void* zeros = mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) break;
    slot.Faulted.store(true);
    return;
  }
  ForwardBusError(signal, info, context);
}

bool InstallHandler() {
  static const bool installed = [] {
    pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    return pageSize > 0 && sigaction(SIGBUS, &action, &previousAction) == 0;
  }();
  return installed;
}

}  // namespace

int GuardMap(const void* begin, std::size_t length) {
  if (length == 0 || !InstallHandler()) return -1;
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  for (int i = 0; i < kMaxGuardedMaps; ++i) {
    std::uintptr_t free = 0;
    if (!slots[i].Begin.compare_exchange_strong(free, start)) continue;
    slots[i].Faulted.store(false);
    slots[i].End.store(start + length);
    return i;
  }
  return -1;
}

void ReleaseMapGuard(int slot) {
  if (slot < 0 || slot >= kMaxGuardedMaps) return;
  slots[slot].End.store(0);
  slots[slot].Begin.store(0);
}

bool MapFaulted(int slot) {
  return slot >= 0 && slot < kMaxGuardedMaps && slots[slot].Faulted.load();
}

}  // namespace ostrinel
