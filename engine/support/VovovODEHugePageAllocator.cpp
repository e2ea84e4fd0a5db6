#include "VovovODEHugePageAllocator.h"

#include <sys/mman.h>

#include <cstdint>

namespace ostrinel {
namespace {

// The address sanitizer sees no overflow inside a block it did not hand
// out: under it every block comes from operator new.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapsLargeBlocks = false;
#else
constexpr bool kMapsLargeBlocks = true;
#endif

bool IsMapped(std::size_t bytes) {
  return kMapsLargeBlocks && bytes >= kMinMappedBytes;
}

std::size_t MappedLength(std::size_t bytes) {
  return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

}  // namespace

// A huge page must start on a 2 MiB boundary: map one page more than needed
// and give back the unaligned head and the tail.
void* AllocateLargeBlock(std::size_t bytes) {
  if (!IsMapped(bytes)) return ::operator new(bytes);
  if (bytes > static_cast<std::size_t>(-1) - 2 * kHugePageBytes) throw std::bad_alloc();
  const std::size_t length = MappedLength(bytes);
  void* mapped = mmap(nullptr, length + kHugePageBytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t tail = start + length + kHugePageBytes - (aligned + length);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + length), tail);
  void* block = reinterpret_cast<void*>(aligned);
  // Advice only: without huge pages the block is ordinary memory.
  madvise(block, length, MADV_HUGEPAGE);
  return block;
}

void ReleaseLargeBlock(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (!IsMapped(bytes)) {
    ::operator delete(block);
    return;
  }
  munmap(block, MappedLength(bytes));
}

}  // namespace ostrinel
