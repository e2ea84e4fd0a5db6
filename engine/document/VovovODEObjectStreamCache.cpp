/*
 * Keeps decoded object-stream data in order of last use and frees the oldest once the total passes
 * a bound. Records stay owned until clear(), so a dropped one keeps its address and loses only its
 * DecodedData. Add counts new data but drops nothing; only Use applies the bound.
 */
#include "document/VovovODEObjectStreamCache.h"

#include <algorithm>
#include <string>

#include "document/VovovODEIndObj.h"
#include "filters/VovovODEDecodeBudget.h"
#include "filters/VovovODEDecodeLimit.h"
#include "structure/VovovODEObjects.h"

namespace ostrinel {

size_t ObjectStreamDecodeLimit(const TPDFDecodeBudget& budget) {
  return static_cast<size_t>(
      std::min<uint64_t>(kMaxObjectStreamBytes, budget.Total() / kObjectStreamBudgetShare));
}

TPDFObjectStreamCache::TPDFObjectStreamCache(size_t heldBytes) : bound_(heldBytes) {}

TPDFObjectStreamCache::~TPDFObjectStreamCache() = default;

void TPDFObjectStreamCache::clear() {
  held_.clear();
  heldAt_.clear();
  records_.clear();
  heldBytes_ = 0;
}

TPDFObjectStream* TPDFObjectStreamCache::Add(TPDFStream& stream,
                                             std::unique_ptr<TPDFObjectStream> record) {
  TPDFObjectStream* added = record.get();
  records_.push_back(std::move(record));
  stream.SetObjectStream(added);
  held_.push_front(added);
  heldAt_[added] = held_.begin();
  heldBytes_ += added->DecodedData.size();
  return added;
}

bool TPDFObjectStreamCache::Holds(const TPDFObjectStream& record) const {
  return heldAt_.contains(&record);
}

void TPDFObjectStreamCache::Use(TPDFObjectStream& record) {
  auto at = heldAt_.find(&record);
  if (at != heldAt_.end()) {
    // Splicing moves the node without invalidating its iterator, so the one stored in heldAt_
    // still holds.
    held_.splice(held_.begin(), held_, at->second);
  } else {
    held_.push_front(&record);
    heldAt_[&record] = held_.begin();
    heldBytes_ += record.DecodedData.size();
  }
  // With a bound of 64 and 30, 30 and 20 held, one drop leaves 50. The record in use stays even
  // when it alone passes the bound.
  while (heldBytes_ > bound_ && held_.back() != &record) {
    TPDFObjectStream* dropped = held_.back();
    held_.pop_back();
    heldAt_.erase(dropped);
    heldBytes_ -= dropped->DecodedData.size();
    // Swapping with an empty string releases the buffer, which clear() may keep allocated.
    std::string().swap(dropped->DecodedData);
  }
}

}  // namespace ostrinel
