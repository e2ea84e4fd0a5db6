// Storage for the arrays that hold one item per object of a file (the
// cross-reference entries, the object index, the scan index): on a file of
// millions of objects they take tens of megabytes, and every 4 KiB page of
// fresh memory costs the kernel a fault, which under some hypervisors costs
// as much as copying 64 KiB. Blocks of kMinMappedBytes or more are mapped on
// their own, in whole huge pages, and offered to the kernel as transparent
// huge pages, one fault per 2 MiB; smaller ones come from operator new.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace ostrinel {

constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
// From half a huge page on, the faults saved (256 of them) outweigh the
// memory the rest of the page costs (1 MiB at most).
constexpr std::size_t kMinMappedBytes = kHugePageBytes / 2;

// bytes of storage aligned for any object; throws std::bad_alloc as
// operator new does. Release with ReleaseLargeBlock and the same bytes.
void* AllocateLargeBlock(std::size_t bytes);
void ReleaseLargeBlock(void* block, std::size_t bytes) noexcept;

template <class T>
class THugePageAllocator {
 public:
  using value_type = T;

  THugePageAllocator() noexcept = default;
  template <class U>
  THugePageAllocator(const THugePageAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateLargeBlock(count * sizeof(T)));
  }
  void deallocate(T* items, std::size_t count) noexcept {
    ReleaseLargeBlock(items, count * sizeof(T));
  }

  friend bool operator==(const THugePageAllocator&, const THugePageAllocator&) { return true; }
};

template <class T>
using THugePageVector = std::vector<T, THugePageAllocator<T>>;

}  // namespace ostrinel
