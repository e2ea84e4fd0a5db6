#include "document/VovovODEIndObjList.h"

#include <algorithm>

namespace ostrinel {
namespace {

// Where an entry sorts: its offset, compressed entries and offsets below 0
// at 0.
int64_t SortOffset(const TPDFXRefEntry& entry) {
  return std::max<int64_t>(entry.Offset(), 0);
}

bool ByOffset(const TPDFXRefEntry& a, const TPDFXRefEntry& b) {
  return SortOffset(a) < SortOffset(b);
}

}  // namespace

TPDFIndObjList::TPDFIndObjList() = default;
TPDFIndObjList::~TPDFIndObjList() = default;

// Entries of a negative generation stay out of the list but still end the
// text before them. Tables mostly list objects in file order already; only
// others are sorted, stably, so that entries of one offset keep their order.
void TPDFIndObjList::Assign(TPDFDocument* document, TPDFXRefEntries entries,
                            const std::vector<int64_t>& boundaries, int64_t fileSize) {
  clear();
  document_ = document;
  fileSize_ = fileSize;
  for (int64_t offset : boundaries) boundaries_.push_back(std::max<int64_t>(offset, 0));
  std::erase_if(entries, [this](const TPDFXRefEntry& entry) {
    if (entry.InUse() && entry.Generation() >= 0) return false;
    if (entry.InUse()) boundaries_.push_back(SortOffset(entry));
    return true;
  });
  std::sort(boundaries_.begin(), boundaries_.end());
  if (!std::is_sorted(entries.begin(), entries.end(), ByOffset)) {
    std::stable_sort(entries.begin(), entries.end(), ByOffset);
  }
  sorted_ = entries.size();
  const auto placed = std::find_if(entries.begin(), entries.end(),
                                   [](const TPDFXRefEntry& entry) { return SortOffset(entry) > 0; });
  packed_.reserve(static_cast<size_t>(entries.end() - placed) + kAddedObjectRoom);
  for (auto entry = placed; entry != entries.end(); ++entry) packed_.push_back(Pack(*entry));
  // The head keeps the block when it fills most of it (a file of object
  // streams), rather than hold a copy beside it for a moment.
  entries.erase(placed, entries.end());
  if (entries.size() < entries.capacity() / 2) entries.shrink_to_fit();
  head_ = std::move(entries);
  chunks_.resize((size() + kChunkSize - 1) / kChunkSize);
}

uint64_t TPDFIndObjList::Pack(const TPDFXRefEntry& entry) {
  const int32_t number = entry.ObjectNumber();
  const int64_t offset = entry.Offset();
  const bool packs = !entry.Compressed() && entry.Generation() == 0 && number >= 0 &&
                     static_cast<uint64_t>(number) <= kPackedNumberMask && offset >= 0 &&
                     offset <= kMaxPackedOffset;
  if (packs) {
    return (static_cast<uint64_t>(offset) << kPackedNumberBits) | static_cast<uint32_t>(number);
  }
  aside_.push_back(entry);
  return kAsideBit | (aside_.size() - 1);
}

TPDFIndObj* TPDFIndObjList::Add(TPDFDocument* document, int32_t objectNumber) {
  document_ = document;
  packed_.push_back(Pack(TPDFXRefEntry::InFile(objectNumber, 0, 0)));
  GrowChunks();
  return (*this)[size() - 1];
}

void TPDFIndObjList::clear() {
  chunks_.clear();
  head_ = TPDFXRefEntries();
  packed_ = THugePageVector<uint64_t>();
  aside_.clear();
  boundaries_.clear();
  sorted_ = 0;
}

void TPDFIndObjList::GrowChunks() {
  while (chunks_.size() * kChunkSize < size()) chunks_.emplace_back();
}

TPDFIndObj* TPDFIndObjList::Make(std::size_t index) const {
  std::unique_ptr<TPDFIndObj[]>& chunk = chunks_[index / kChunkSize];
  if (chunk == nullptr) chunk = std::make_unique<TPDFIndObj[]>(kChunkSize);
  TPDFIndObj* record = &chunk[index % kChunkSize];
  Describe(index, *record);
  return record;
}

void TPDFIndObjList::Describe(std::size_t index, TPDFIndObj& record) const {
  const TPDFXRefEntry entry = EntryAt(index);
  record.Document = document_;
  record.ObjectNumber = entry.ObjectNumber();
  record.Generation = entry.Generation();
  record.InObjectStream = entry.Compressed();
  record.StreamObjectNumber = entry.StreamObjectNumber();
  record.StreamIndex = entry.StreamIndex();
  record.TextOffset = entry.Offset();
  record.TextLength = entry.Offset() > 0 ? TextEnd(index) - entry.Offset() : 0;
}

int64_t TPDFIndObjList::SortOffsetAt(std::size_t index) const {
  return SortOffset(EntryAt(index));
}

// The next greater offset: entries of one offset all get the text there, and
// the one whose header matches parses, whatever their order.
int64_t TPDFIndObjList::TextEnd(std::size_t index) const {
  const int64_t offset = SortOffsetAt(index);
  int64_t end = fileSize_;
  if (index + 1 < sorted_ && SortOffsetAt(index + 1) > offset) {
    // Mostly the next entry; the search below is for entries of one offset.
    end = SortOffsetAt(index + 1);
  } else if (index < sorted_) {
    size_t low = index + 1;
    size_t high = sorted_;
    while (low < high) {
      const size_t middle = low + (high - low) / 2;
      if (SortOffsetAt(middle) > offset) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    if (low < sorted_) end = SortOffsetAt(low);
  }
  auto boundary = std::upper_bound(boundaries_.begin(), boundaries_.end(), offset);
  if (boundary != boundaries_.end()) end = std::min(end, *boundary);
  return end;
}

}  // namespace ostrinel
