// The list of a document's indirect objects. A loaded file may list
// millions of objects of which a command uses a handful, so the records are
// held in chunks: a million objects cost a few hundred allocations instead
// of a million, and a record never moves, so pointers to it stay valid as
// the list grows.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "document/VovovODEIndObj.h"

namespace ostrinel {

class TPDFDocument;

class TPDFIndObjList {
 public:
  TPDFIndObjList();
  ~TPDFIndObjList();
  TPDFIndObjList(const TPDFIndObjList&) = delete;
  TPDFIndObjList& operator=(const TPDFIndObjList&) = delete;

  // The record at index (below size()), owned by the list.
  TPDFIndObj* operator[](std::size_t index) const {
    return &chunks_[index / kChunkSize][index % kChunkSize];
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Appends a new unparsed record of document and gives it.
  TPDFIndObj* Add(TPDFDocument* document);
  // Frees every record.
  void clear();

  // Walks the records in list order, giving a pointer to each.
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
  TIterator end() const { return TIterator(*this, size_); }

 private:
  // Records per chunk: a chunk is about a quarter of a megabyte.
  static constexpr std::size_t kChunkSize = 4096;

  std::vector<std::unique_ptr<TPDFIndObj[]>> chunks_;
  std::size_t size_ = 0;
};

}  // namespace ostrinel
