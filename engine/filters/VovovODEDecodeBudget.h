// What decoding the streams of one document may cost in all. The limits of
// VovovODEDecodeLimit.h bound one stream for one purpose; a file of a few
// kilobytes can still hold hundreds of streams that each stay under them.
// Every decoder of a document's streams charges the bytes it produces here,
// and once the budget is spent the document is not read further.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ostrinel {

// Every document may decode this much, however small its file: a small
// file may still hold a few large images or an object stream of tens of
// megabytes.
inline constexpr uint64_t kMinDecodeBudgetBytes = uint64_t{256} << 20;
// A document may decode this many times the size of its file. Decoding every
// stream of every file of the test corpus once gives at most 44 times the
// file's size (a file of small, highly compressible drawings); a Flate bomb
// expands a thousand times per filter, and filters may be repeated.
inline constexpr uint64_t kDecodeBudgetPerFileByte = 64;

class TPDFDecodeBudget {
 public:
  // A budget of kMinDecodeBudgetBytes, nothing spent.
  TPDFDecodeBudget() = default;

  // The budget of a document loaded from a file of fileSize bytes:
  // kDecodeBudgetPerFileByte times its size, at least kMinDecodeBudgetBytes.
  static uint64_t ForFileSize(uint64_t fileSize);

  // Starts over with total bytes to spend, nothing spent.
  void Reset(uint64_t total);
  // Spends bytes. False when they are more than what is left: the budget is
  // then spent for good (Spent() == Total()), and every later charge fails.
  bool Charge(uint64_t bytes);
  // The most a decoder may produce now for a purpose whose own limit is
  // limit: that limit, or what is left when that is less. A decoder that
  // produces more than this charges one byte more than it allows, and so
  // spends the budget only when the budget, not limit, stopped it.
  size_t Allowed(size_t limit) const;

  bool Exhausted() const { return exhausted_; }
  uint64_t Total() const { return total_; }
  uint64_t Spent() const { return spent_; }
  uint64_t Left() const { return total_ - spent_; }

  // Why a document whose budget ran out is not read, for people: "the file
  // decompresses to more than 256 MiB; it is not read".
  std::string Reason() const;

 private:
  uint64_t total_ = kMinDecodeBudgetBytes;
  uint64_t spent_ = 0;
  bool exhausted_ = false;
};

}  // namespace ostrinel
