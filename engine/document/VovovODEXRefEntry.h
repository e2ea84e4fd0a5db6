// One cross-reference entry, as the reader gathers it, the object list keeps
// it and the writer writes it.
#pragma once

#include <cstdint>

#include "support/VovovODEHugePageAllocator.h"

namespace ostrinel {

// One cross-reference entry: an object at a byte offset of the file (in a
// table being written, of the output), an object inside an object stream,
// or a free number. Files list millions of entries, so one takes 16 bytes
// and holds its kind in the top bits of the object number.
class TPDFXRefEntry {
 public:
  // A free entry of number 0 and generation 0.
  TPDFXRefEntry() = default;
  // An object in use at offset.
  static TPDFXRefEntry InFile(int32_t objectNumber, int64_t offset, int32_t generation) {
    return TPDFXRefEntry(objectNumber | kInUseBit, offset, generation);
  }
  // An object in use, the index-th of the object stream numbered stream.
  static TPDFXRefEntry InStream(int32_t objectNumber, int32_t stream, int32_t index) {
    const uint64_t packed = (uint64_t{static_cast<uint32_t>(stream)} << 32) |
                            static_cast<uint32_t>(index);
    return TPDFXRefEntry(objectNumber | kInUseBit | kCompressedBit, static_cast<int64_t>(packed),
                         0);
  }
  // A free number; the generation is that of its next use.
  static TPDFXRefEntry Free(int32_t objectNumber, int32_t generation) {
    return TPDFXRefEntry(objectNumber, 0, generation);
  }

  int32_t ObjectNumber() const { return number_ & ~(kInUseBit | kCompressedBit); }
  bool InUse() const { return (number_ & kInUseBit) != 0; }
  bool Compressed() const { return (number_ & kCompressedBit) != 0; }
  // 0 for a compressed entry.
  int32_t Generation() const { return generation_; }
  int64_t Offset() const { return Compressed() ? 0 : first_; }
  // For a compressed entry: the object stream that holds the object (-1
  // when the table names none that can exist), and the object's index in
  // it; 0 for others.
  int32_t StreamObjectNumber() const {
    return Compressed() ? static_cast<int32_t>(static_cast<uint64_t>(first_) >> 32) : 0;
  }
  int32_t StreamIndex() const {
    return Compressed() ? static_cast<int32_t>(static_cast<uint32_t>(first_)) : 0;
  }
  // Moves an entry of the file to another offset.
  void MoveTo(int64_t offset) { first_ = offset; }

  // Object numbers an entry can hold.
  static constexpr int32_t kMaxNumber = (1 << 29) - 1;

 private:
  static constexpr int32_t kInUseBit = 1 << 30;
  static constexpr int32_t kCompressedBit = 1 << 29;
  TPDFXRefEntry(int32_t number, int64_t first, int32_t generation)
      : first_(first), number_(number), generation_(generation) {}

  // The offset, or for a compressed entry the stream number (upper half)
  // and the index (lower half).
  int64_t first_ = 0;
  int32_t number_ = 0;
  int32_t generation_ = 0;
};
static_assert(sizeof(TPDFXRefEntry) == 16);

// The entries of a file, one per object.
using TPDFXRefEntries = THugePageVector<TPDFXRefEntry>;

}  // namespace ostrinel
