/*
 * Builds a document and resets it to empty. The constructor ties the object store to this
 * document's decode budget and lookup and registration handlers, then uses Clear to reach the same
 * empty state as a later reset.
 */
#include "document/VovovODEDocument.h"

#include "content/VovovODEFont.h"
#include "document/VovovODEIndObj.h"
#include "document/VovovODEPageTree.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEIntegerSet.h"

namespace ostrinel {

TPDFDocument::TPDFDocument()
    : RegisteredObjectNumbers(std::make_unique<DAVEZadeviDevivuVoradovUdiz>()),
      Structure(std::make_unique<TPDFStructure>()) {
  Structure->SetDecodeBudget(&DecodeBudget);
  // The handlers capture this, which stays valid because the document cannot be copied.
  Structure->OnResolveReference = [this](TPDFObject* sender, int32_t objectNumber,
                                         int32_t generation) {
    return LookupIndObj(sender, objectNumber, generation);
  };
  Structure->OnNewIndirectObject = [this](TPDFObject* sender, int32_t& objectNumber,
                                          int32_t& generation, TPDFObject* obj) {
    RegisterNewIndObj(sender, objectNumber, generation, obj);
  };
  Clear();
}

TPDFDocument::~TPDFDocument() = default;

// The object-stream records go with the store: their stream objects are
// freed by Structure->Clear.
void TPDFDocument::Clear() {
  // Comes before MakeDictionary: the old trailer belongs to the store, and a new one made earlier
  // would be freed with it.
  Structure->Clear();
  ObjectStreams.clear();
  Trailer = Structure->MakeDictionary();
  IndObjs.clear();
  IndObjPositions.clear();
  ScanIndex.Clear();
  // Emptied in place, so a memo in use stays allocated.
  if (WalkMemo) *WalkMemo = TPDFWalkMemo();
  FileData.Clear();
  PageTree = std::make_unique<TPDFPageTree>(nullptr, &PageList);
  Fonts.clear();
  AcceptedPassword.clear();
  Encryption = TPDFEncryption();
  NewDocumentId = false;
  ReplacedDocumentId.clear();
}

}  // namespace ostrinel
