#include "document/VovovODEIndObjList.h"

#include "document/VovovODEIndObj.h"

namespace ostrinel {

TPDFIndObjList::TPDFIndObjList() = default;
TPDFIndObjList::~TPDFIndObjList() = default;

TPDFIndObj* TPDFIndObjList::Add(TPDFDocument* document) {
  if (size_ == chunks_.size() * kChunkSize) {
    chunks_.push_back(std::make_unique<TPDFIndObj[]>(kChunkSize));
  }
  TPDFIndObj* added = (*this)[size_++];
  added->Document = document;
  return added;
}

void TPDFIndObjList::clear() {
  chunks_.clear();
  size_ = 0;
}

}  // namespace ostrinel
