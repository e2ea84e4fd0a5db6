/*
 * Keeps one running total of decoded bytes, where a single refused charge makes all later ones
 * fail until Reset.
 */
#include "filters/VovovODEDecodeBudget.h"

#include <algorithm>
#include <limits>

namespace ostrinel {

uint64_t TPDFDecodeBudget::ForFileSize(uint64_t fileSize) {
  // Clamping first keeps the product from wrapping round to a small budget. Files of up to 4 MiB
  // get the minimum, as 4 MiB * 64 = 256 MiB.
  const uint64_t most = std::numeric_limits<uint64_t>::max() / kDecodeBudgetPerFileByte;
  return std::max(kMinDecodeBudgetBytes, std::min(fileSize, most) * kDecodeBudgetPerFileByte);
}

void TPDFDecodeBudget::Reset(uint64_t total) {
  total_ = total;
  spent_ = 0;
  exhausted_ = false;
}

bool TPDFDecodeBudget::Charge(uint64_t bytes) {
  if (exhausted_ || bytes > Left()) {
    spent_ = total_;
    exhausted_ = true;
    return false;
  }
  spent_ += bytes;
  return true;
}

size_t TPDFDecodeBudget::Allowed(size_t limit) const {
  return static_cast<size_t>(std::min<uint64_t>(limit, Left()));
}

std::string TPDFDecodeBudget::Reason() const {
  return "the file decompresses to more than " + std::to_string(total_ >> 20) +
         " MiB; it is not read";
}

}  // namespace ostrinel
