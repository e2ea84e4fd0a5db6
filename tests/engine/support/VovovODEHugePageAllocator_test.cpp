#include "support/VovovODEHugePageAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace ostrinel {
namespace {

TEST(HugePageAllocatorTest, BlocksOfEverySizeHoldTheirBytes) {
  const std::size_t kSizes[] = {
      1,
      4096,
      kMinMappedBytes - 1,
      kMinMappedBytes,  // the first mapped size
      kHugePageBytes,
      kHugePageBytes + 1,  // spills into a second huge page
      3 * kHugePageBytes + 12345,
  };
  for (std::size_t size : kSizes) {
    SCOPED_TRACE(size);
    auto* block = static_cast<unsigned char*>(AllocateLargeBlock(size));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    std::memset(block, 0xA5, size);
    EXPECT_EQ(block[0], 0xA5);
    EXPECT_EQ(block[size - 1], 0xA5);
    ReleaseLargeBlock(block, size);
  }
}

// A vector that grows through several mapped blocks keeps every item, and
// two live large blocks never overlap.
TEST(HugePageAllocatorTest, GrowingVectorKeepsItsItems) {
  constexpr std::int32_t kCount = 3 * static_cast<std::int32_t>(kHugePageBytes / 4) + 7;
  THugePageVector<std::int32_t> numbers;
  THugePageVector<std::int32_t> others(kHugePageBytes / 4, -1);
  for (std::int32_t i = 0; i < kCount; ++i) numbers.push_back(i);
  for (std::int32_t i = 0; i < kCount; i += 4099)
    ASSERT_EQ(numbers[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(numbers.back(), kCount - 1);
  EXPECT_EQ(others.front(), -1);
  EXPECT_EQ(others.back(), -1);
  numbers.clear();
  numbers.shrink_to_fit();
  EXPECT_EQ(others[others.size() / 2], -1);
}

}  // namespace
}  // namespace ostrinel
