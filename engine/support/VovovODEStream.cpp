/*
 * Finds a stream's size through seeks alone, and implements a stream whose bytes live in a string.
 * Its Read, Write and Seek share one position, which is never negative but may lie past the end;
 * from there Read gives 0 and Write first grows the string.
 */
#include "VovovODEStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace ostrinel {

std::int64_t TVovovODEStream::Size() {
  const std::int64_t position = Seek(0, TVovovODESeekOrigin::Current);
  if (position < 0) return -1;
  const std::int64_t size = Seek(0, TVovovODESeekOrigin::End);
  Seek(position, TVovovODESeekOrigin::Beginning);
  return size;
}

std::int64_t TVovovODEMemoryStream::Read(void* buffer, std::int64_t count) {
  const auto size = static_cast<std::int64_t>(data_.size());
  if (count <= 0 || position_ >= size) return 0;
  const std::int64_t n = std::min(count, size - position_);
  std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

std::int64_t TVovovODEMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  if (count > std::numeric_limits<std::int64_t>::max() - position_) return 0;
  const std::int64_t end = position_ + count;
  if (static_cast<std::uint64_t>(end) > data_.max_size()) return 0;
  // With 4 bytes held and the position at 10, writing 3 gives end 13: the string grows to 13 and
  // bytes 4 to 9 become zero.
  if (end > static_cast<std::int64_t>(data_.size())) data_.resize(static_cast<size_t>(end));
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  return count;
}

std::int64_t TVovovODEMemoryStream::Seek(std::int64_t offset, TVovovODESeekOrigin origin) {
  std::int64_t base = 0;
  if (origin == TVovovODESeekOrigin::Current) base = position_;
  if (origin == TVovovODESeekOrigin::End) base = static_cast<std::int64_t>(data_.size());
  // Same refusals as lseek: a negative result or one that overflows.
  if (offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset) return -1;
  // The base is never negative, so adding a negative offset cannot overflow.
  if (base + offset < 0) return -1;
  position_ = base + offset;
  return position_;
}

std::string TVovovODEMemoryStream::TakeData() {
  position_ = 0;
  // A moved-from string has unspecified content, so the exchange puts an empty one in its place.
  return std::exchange(data_, std::string());
}

}  // namespace ostrinel
