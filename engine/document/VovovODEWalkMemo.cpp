/*
 * Puts an empty walk memo on a document and drops it when the scope ends.
 */
#include "document/VovovODEWalkMemo.h"

#include <memory>

#include "document/VovovODEDocument.h"

namespace ostrinel {

TPDFWalkMemoScope::TPDFWalkMemoScope(TPDFDocument& document) : document_(document) {
  // owns_ stays false here, so an inner scope's destructor leaves the memo in place.
  if (document_.WalkMemo) return;
  document_.WalkMemo = std::make_unique<TPDFWalkMemo>();
  owns_ = true;
}

TPDFWalkMemoScope::~TPDFWalkMemoScope() {
  if (owns_) document_.WalkMemo.reset();
}

}  // namespace ostrinel
