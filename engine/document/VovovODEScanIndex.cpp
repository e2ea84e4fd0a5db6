#include "document/VovovODEScanIndex.h"

#include <string>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "document/VovovODEReachability.h"

namespace ostrinel {

std::optional<TPDFScanIndex::TScanned> TPDFScanIndex::Scan(TPDFDocument& document,
                                                           TPDFIndObj& obj) {
  if (obj.Parsed || obj.ObjectNumber <= 0) return std::nullopt;
  const auto number = static_cast<size_t>(obj.ObjectNumber);
  if (number >= document.IndObjPositions.size()) return std::nullopt;
  // Objects added since are numbered past the rest; what was scanned stays.
  if (slots_.size() < document.IndObjPositions.size()) {
    slots_.resize(document.IndObjPositions.size());
  }
  const TSlot& slot = slots_[number];
  if (slot.Count == kNotScanned) return ScanOnce(document, obj);
  if (slot.Count == kUnusable) return std::nullopt;
  return TScanned{slot.NameBits, slot.First, slot.Count, slot.Dictionary != 0};
}

std::optional<TPDFObjectScan> TPDFScanIndex::ScanText(TPDFDocument& document, TPDFIndObj& obj) {
  if (obj.InObjectStream) {
    std::string text;
    return ScanStreamMember(document, obj, text);
  }
  if (ObjectFileText(document, obj).empty()) return std::nullopt;
  TPDFObjectScan scan = ScanIndObj(document, obj);
  if (!ScanMatchesObject(scan, obj) || scan.TooDeep) return std::nullopt;
  return scan;
}

std::optional<TPDFScanIndex::TScanned> TPDFScanIndex::ScanOnce(TPDFDocument& document,
                                                               TPDFIndObj& obj) {
  slots_[static_cast<size_t>(obj.ObjectNumber)].Count = kUnusable;
  document.FileData.PassedItem();
  std::optional<TPDFObjectScan> scan = ScanText(document, obj);
  if (!scan) return std::nullopt;
  std::vector<int32_t> ordered = ReferencesByContainer(*scan);
  // The slots count references in 32 bits; a file with more keeps parsing.
  if (references_.size() + ordered.size() >= kUnusable) return std::nullopt;
  TSlot& slot = slots_[static_cast<size_t>(obj.ObjectNumber)];
  slot.First = static_cast<uint32_t>(references_.size());
  slot.Count = static_cast<uint32_t>(ordered.size());
  slot.NameBits = scan->NameBits;
  slot.Dictionary = scan->ValueIsDictionary ? 1 : 0;
  references_.insert(references_.end(), ordered.begin(), ordered.end());
  return TScanned{slot.NameBits, slot.First, slot.Count, slot.Dictionary != 0};
}

std::span<const int32_t> TPDFScanIndex::References(const TScanned& scanned) const {
  return std::span<const int32_t>(references_).subspan(scanned.First, scanned.Count);
}

void TPDFScanIndex::Clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  references_.clear();
  references_.shrink_to_fit();
}

}  // namespace ostrinel
