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
  entries_ = std::move(entries);
  sorted_ = entries_.size();
  chunks_.resize((entries_.size() + kChunkSize - 1) / kChunkSize);
}

TPDFIndObj* TPDFIndObjList::Add(TPDFDocument* document, int32_t objectNumber) {
  document_ = document;
  entries_.push_back(TPDFXRefEntry::InFile(objectNumber, 0, 0));
  GrowChunks();
  return (*this)[entries_.size() - 1];
}

void TPDFIndObjList::clear() {
  chunks_.clear();
  entries_ = TPDFXRefEntries();
  boundaries_.clear();
  sorted_ = 0;
}

void TPDFIndObjList::GrowChunks() {
  while (chunks_.size() * kChunkSize < entries_.size()) chunks_.emplace_back();
}

TPDFIndObj* TPDFIndObjList::Make(std::size_t index) const {
  std::unique_ptr<TPDFIndObj[]>& chunk = chunks_[index / kChunkSize];
  if (chunk == nullptr) chunk = std::make_unique<TPDFIndObj[]>(kChunkSize);
  TPDFIndObj* record = &chunk[index % kChunkSize];
  Describe(index, *record);
  return record;
}

void TPDFIndObjList::Describe(std::size_t index, TPDFIndObj& record) const {
  const TPDFXRefEntry& entry = entries_[index];
  record.Document = document_;
  record.ObjectNumber = entry.ObjectNumber();
  record.Generation = entry.Generation();
  record.InObjectStream = entry.Compressed();
  record.StreamObjectNumber = entry.StreamObjectNumber();
  record.StreamIndex = entry.StreamIndex();
  record.TextOffset = entry.Offset();
  record.TextLength = entry.Offset() > 0 ? TextEnd(index) - entry.Offset() : 0;
}

// The next greater offset: entries of one offset all get the text there, and
// the one whose header matches parses, whatever their order.
int64_t TPDFIndObjList::TextEnd(std::size_t index) const {
  const int64_t offset = entries_[index].Offset();
  int64_t end = fileSize_;
  if (index + 1 < sorted_ && SortOffset(entries_[index + 1]) > offset) {
    // Mostly the next entry; the search below is for entries of one offset.
    end = SortOffset(entries_[index + 1]);
  } else if (index < sorted_) {
    auto first = entries_.begin() + static_cast<std::ptrdiff_t>(index);
    auto last = entries_.begin() + static_cast<std::ptrdiff_t>(sorted_);
    auto next = std::upper_bound(first, last, entries_[index], ByOffset);
    if (next != last) end = SortOffset(*next);
  }
  auto boundary = std::upper_bound(boundaries_.begin(), boundaries_.end(), offset);
  if (boundary != boundaries_.end()) end = std::min(end, *boundary);
  return end;
}

}  // namespace ostrinel
