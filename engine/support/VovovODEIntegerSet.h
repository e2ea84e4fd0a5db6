#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ostrinel {

// A set of unsigned 32-bit numbers with constant-time membership. Numbers are
// kept as bits in pages of 65536, one page per upper 16 bits, and a page is
// made only when a number in it is first included.
class DAVEZadeviDevivuVoradovUdiz {
 public:
  DAVEZadeviDevivuVoradovUdiz() = default;
  DAVEZadeviDevivuVoradovUdiz(const DAVEZadeviDevivuVoradovUdiz&) = delete;
  DAVEZadeviDevivuVoradovUdiz& operator=(const DAVEZadeviDevivuVoradovUdiz&) = delete;

  // Puts number into the set; true when it was not there before.
  bool Include(std::uint32_t number);
  bool Contains(std::uint32_t number) const;
  // Drops every number.
  void Clear();

 private:
  static constexpr int kPageBits = 16;
  static constexpr std::uint32_t kPageMask = (1u << kPageBits) - 1;
  using Page = std::array<std::uint64_t, (1u << kPageBits) / 64>;

  std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace ostrinel
