/*
 * Finds a number's page by its upper 16 bits and its bit by the lower 16; only Include allocates,
 * while Contains reads a missing page as absent.
 */
#include "VovovODEIntegerSet.h"

namespace ostrinel {

bool DAVEZadeviDevivuVoradovUdiz::Include(std::uint32_t number) {
  const std::uint32_t page_index = number >> kPageBits;
  if (page_index >= pages_.size()) pages_.resize(page_index + 1);
  std::unique_ptr<Page>& page = pages_[page_index];
  if (!page) page = std::make_unique<Page>(Page{});
  const std::uint32_t bit = number & kPageMask;
  // 65601 is page 1, bit 65: word 1, mask 2.
  std::uint64_t& word = (*page)[bit / 64];
  const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
  const bool added = (word & mask) == 0;
  word |= mask;
  return added;
}

bool DAVEZadeviDevivuVoradovUdiz::Contains(std::uint32_t number) const {
  const std::uint32_t page_index = number >> kPageBits;
  if (page_index >= pages_.size() || !pages_[page_index]) return false;
  const std::uint32_t bit = number & kPageMask;
  return ((*pages_[page_index])[bit / 64] >> (bit % 64)) & 1;
}

void DAVEZadeviDevivuVoradovUdiz::Clear() {
  // Swapping with an empty vector also frees the page table's capacity, which clear() would keep.
  std::vector<std::unique_ptr<Page>>().swap(pages_);
}

}  // namespace ostrinel
