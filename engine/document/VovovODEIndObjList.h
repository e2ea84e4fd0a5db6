// The list of a document's indirect objects. A loaded file may list
// millions of objects of which a command uses a handful, so the list keeps
// the cross-reference entries themselves in file order, an object of the
// file mostly in 8 bytes, and makes the record of an object only when it is
// first asked for: until then an object costs its entry and nothing else.
// Records are made in small chunks and never move, so pointers to them stay
// valid as the list grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/VovovODEIndObj.h"
#include "document/VovovODEXRefEntry.h"

namespace ostrinel {

class TPDFDocument;

// Room kept in the arrays of one item per object (the entries, the object
// index, the scan slots) for the few objects a load or a command adds: a
// page's missing content stream, an information dictionary, a packet. They
// then fit without moving an array of millions of items into a block twice
// its size, which for a moment holds both.
inline constexpr std::size_t kAddedObjectRoom = 16;

class TPDFIndObjList {
 public:
  TPDFIndObjList();
  ~TPDFIndObjList();
  TPDFIndObjList(const TPDFIndObjList&) = delete;
  TPDFIndObjList& operator=(const TPDFIndObjList&) = delete;

  // Replaces the list by the objects of entries, records of document: the
  // in-use entries of a non-negative generation, in ascending order of file
  // offset (compressed entries, at offset 0, first), entries of one offset
  // in the order given. The text of an object of the file ends at the next
  // greater offset of an entry (those of a negative generation included) or
  // of a boundary, else at fileSize.
  void Assign(TPDFDocument* document, TPDFXRefEntries entries,
              const std::vector<int64_t>& boundaries, int64_t fileSize);
  // Appends the record of a new object numbered objectNumber, generation 0,
  // with no text in the file, and gives it.
  TPDFIndObj* Add(TPDFDocument* document, int32_t objectNumber);
  // Frees every record and entry.
  void clear();

  // The record at index (below size()), made on first use; owned by the list.
  TPDFIndObj* operator[](std::size_t index) const {
    TPDFIndObj* record = Made(index);
    return record != nullptr ? record : Make(index);
  }
  // What the record at index holds, without making it: loops over every
  // object of a file of millions read these and make the records of the
  // few objects they parse.
  int32_t NumberAt(std::size_t index) const { return EntryAt(index).ObjectNumber(); }
  int32_t StreamNumberAt(std::size_t index) const { return EntryAt(index).StreamObjectNumber(); }
  int64_t OffsetAt(std::size_t index) const { return EntryAt(index).Offset(); }
  // Whether the object at index was parsed; one not made was not.
  bool IsParsed(std::size_t index) const {
    TPDFIndObj* record = Made(index);
    return record != nullptr && record->Parsed;
  }
  // The record at index when it was made, else scratch filled as the record
  // would be: for looks at where an object's text lies (scans, copies).
  // Whatever parses the object goes through operator[], or the parse is lost
  // with scratch.
  TPDFIndObj& Peek(std::size_t index, TPDFIndObj& scratch) const {
    if (TPDFIndObj* record = Made(index)) return *record;
    Describe(index, scratch);
    return scratch;
  }
  std::size_t size() const { return head_.size() + packed_.size(); }
  bool empty() const { return size() == 0; }

  // Walks the records in list order, giving a pointer to each (and so making
  // every record).
  class TIterator {
   public:
    TIterator(const TPDFIndObjList& list, std::size_t index) : list_(&list), index_(index) {}
    TPDFIndObj* operator*() const { return (*list_)[index_]; }
    TIterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator!=(const TIterator& other) const { return index_ != other.index_; }

   private:
    const TPDFIndObjList* list_;
    std::size_t index_;
  };
  TIterator begin() const { return TIterator(*this, 0); }
  TIterator end() const { return TIterator(*this, size()); }

 private:
  // Records per chunk: a chunk is a few kilobytes, so the objects a command
  // touches cost little more than their own records.
  static constexpr std::size_t kChunkSize = 64;

  // The record at index when it was made, else nil. A chunk holds records
  // not made yet, with no document.
  TPDFIndObj* Made(std::size_t index) const {
    TPDFIndObj* chunk = chunks_[index / kChunkSize].get();
    TPDFIndObj* record = chunk != nullptr ? &chunk[index % kChunkSize] : nullptr;
    return record != nullptr && record->Document != nullptr ? record : nullptr;
  }
  // Makes the record at index from its entry.
  TPDFIndObj* Make(std::size_t index) const;
  // The entry at index, whole.
  TPDFXRefEntry EntryAt(std::size_t index) const {
    if (index < head_.size()) return head_[index];
    const uint64_t packed = packed_[index - head_.size()];
    if ((packed & kAsideBit) != 0) return aside_[packed & ~kAsideBit];
    return TPDFXRefEntry::InFile(static_cast<int32_t>(packed & kPackedNumberMask),
                                 static_cast<int64_t>(packed >> kPackedNumberBits), 0);
  }
  // Where the entry at index sorts: its offset, or 0 for one not in the file.
  int64_t SortOffsetAt(std::size_t index) const;
  // entry packed, or kept whole in aside_ when it does not pack.
  uint64_t Pack(const TPDFXRefEntry& entry);
  // Fills record's fields from the entry at index.
  void Describe(std::size_t index, TPDFIndObj& record) const;
  // Where the text of the object of the file at index ends.
  int64_t TextEnd(std::size_t index) const;
  void GrowChunks();

  // A packed entry: an object in the file of generation 0, its offset above
  // its number; or, with kAsideBit, the index in aside_ of a whole entry.
  static constexpr int kPackedNumberBits = 29;
  static constexpr uint64_t kPackedNumberMask = (uint64_t{1} << kPackedNumberBits) - 1;
  static constexpr uint64_t kAsideBit = uint64_t{1} << 63;
  // 16 GiB: files past it keep their further entries aside.
  static constexpr int64_t kMaxPackedOffset = (int64_t{1} << (63 - kPackedNumberBits)) - 1;
  static_assert(TPDFXRefEntry::kMaxNumber <= static_cast<int64_t>(kPackedNumberMask));

  TPDFDocument* document_ = nullptr;
  // In list order: the entries of the file sorted by offset (the first
  // sorted_ of them), then those of objects added in memory. Those that sort
  // at offset 0 (objects of object streams) come first and are kept whole in
  // head_; the rest are packed_, an object of the file in 8 bytes.
  TPDFXRefEntries head_;
  THugePageVector<uint64_t> packed_;
  // The few entries that do not pack: a generation other than 0, an offset
  // past kMaxPackedOffset.
  std::vector<TPDFXRefEntry> aside_;
  std::size_t sorted_ = 0;
  // Offsets that end object texts besides the entries', ascending.
  std::vector<int64_t> boundaries_;
  int64_t fileSize_ = 0;
  mutable std::vector<std::unique_ptr<TPDFIndObj[]>> chunks_;
};

}  // namespace ostrinel
