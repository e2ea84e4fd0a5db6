#include "document/VovovODEScanIndex.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "document/VovovODEReachability.h"
#include "support/VovovODEFileWindow.h"

namespace ostrinel {
namespace {

bool IsWhite(char c) {
  return c == '\0' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// True when scan, of text, saw one dictionary or array after the header
// and nothing after it.
bool HoldsOneContainer(std::string_view text, const TPDFObjectScan& scan) {
  if (scan.ValueBegin == 0 || scan.ValueEnd == 0 || scan.TooDeep) return false;
  size_t first = scan.ValueBegin;
  while (first < text.size() && IsWhite(text[first])) ++first;
  std::string_view opening = text.substr(first, 2);
  if (opening != "<<" && !opening.starts_with('[')) return false;
  std::string_view rest = text.substr(scan.ValueEnd);
  return std::all_of(rest.begin(), rest.end(), IsWhite);
}

// The scan of obj, an object of an object stream, over its text ("n g obj"
// and the object's bytes, GetIndObjText), when it can stand in for the
// parse: the header is obj's own, the bytes are one dictionary or array and
// nothing after it, with no "stream" in them (the parse reads the first
// value of the text and makes a stream of a text that holds the word),
// nested no deeper than the scan vouches for. A bare number or name is no
// cheaper to parse than to scan, and is parsed.
std::optional<TPDFObjectScan> ScanStreamMember(TPDFDocument& document, TPDFIndObj& obj) {
  std::string text = document.GetIndObjText(&obj);
  if (text.find("stream") != std::string::npos) return std::nullopt;
  TPDFObjectScan scan = ScanObjectText(text, TPDFLengthLookup());
  bool own = scan.HeaderNumber == obj.ObjectNumber && scan.HeaderGeneration == obj.Generation;
  if (!own || !HoldsOneContainer(text, scan)) return std::nullopt;
  return scan;
}

}  // namespace

std::optional<TPDFScanIndex::TScanned> TPDFScanIndex::Scan(TPDFDocument& document,
                                                           int32_t objectNumber) {
  if (objectNumber <= 0) return std::nullopt;
  const auto number = static_cast<size_t>(objectNumber);
  if (number >= document.IndObjPositions.size()) return std::nullopt;
  const int32_t position = document.IndObjPositions[number];
  if (position < 0 || document.IndObjs.IsParsed(static_cast<size_t>(position))) {
    return std::nullopt;
  }
  // Objects added since are numbered past the rest; what was scanned stays.
  if (slots_.size() < document.IndObjPositions.size()) CoverNumbers(document);
  const TSlot& slot = slots_[number];
  if (slot.State == kNotScanned) {
    TPDFIndObj scratch;
    return ScanOnce(document, document.IndObjs.Peek(static_cast<size_t>(position), scratch));
  }
  if (slot.State == kUnusable) return std::nullopt;
  return Scanned(slot);
}

TPDFScanIndex::TScanned TPDFScanIndex::Scanned(const TSlot& slot) const {
  const uint64_t names = slot.NameBits == kEveryName ? ~uint64_t{0} : slot.NameBits;
  const auto count = static_cast<uint32_t>(references_[slot.First]);
  return TScanned{names, slot.First + 1, count, slot.Dictionary != 0};
}

std::optional<TPDFObjectScan> TPDFScanIndex::ScanText(TPDFDocument& document, TPDFIndObj& obj) {
  if (obj.InObjectStream) return ScanStreamMember(document, obj);
  if (ObjectFileText(document, obj).empty()) return std::nullopt;
  TPDFObjectScan scan = ScanIndObj(document, obj, FileBytes(document, obj));
  if (!ScanMatchesObject(scan, obj) || scan.TooDeep) return std::nullopt;
  return scan;
}

// Walks mostly meet the objects of a densely packed file in file order (a
// page, its contents, the next page): their bytes are read through a window,
// block by block, rather than faulted in page by page.
std::string_view TPDFScanIndex::FileBytes(TPDFDocument& document, const TPDFIndObj& obj) {
  const std::string_view bytes = FileTextFrom(document, obj, kEndObjSearchBytes);
  if (!window_) {
    const bool dense =
        TVovovODEFileWindow::HoldsDenseItems(document.FileData.size(), document.IndObjs.size());
    window_ = std::make_unique<TVovovODEFileWindow>(document.FileData, dense);
  }
  const auto begin = static_cast<size_t>(obj.TextOffset);
  return window_->Ahead(begin, begin + bytes.size());
}

// The slots keep the room the object index keeps (kAddedObjectRoom).
void TPDFScanIndex::CoverNumbers(const TPDFDocument& document) {
  const size_t numbers = document.IndObjPositions.size();
  if (slots_.size() >= numbers) return;
  if (slots_.capacity() < numbers) {
    slots_.reserve(std::max(numbers, document.IndObjPositions.capacity()));
  }
  slots_.resize(numbers);
}

void TPDFScanIndex::ScanInPass(TPDFDocument& document, const TPDFIndObj& obj,
                               TVovovODEFileWindow& window) {
  CoverNumbers(document);
  const auto number = static_cast<size_t>(obj.ObjectNumber);
  if (obj.ObjectNumber <= 0 || number >= slots_.size() || obj.Parsed || obj.InObjectStream ||
      slots_[number].State != kNotScanned) {
    return;
  }
  const std::string_view bytes = FileTextFrom(document, obj, kEndObjSearchBytes);
  if (bytes.empty()) return;
  document.FileData.PassedItem();
  bool needsParse = false;
  auto lookup = [&document, &needsParse](int32_t lengthNumber) -> int64_t {
    const std::optional<int64_t> length = UnparsedIndirectLength(document, lengthNumber);
    needsParse = needsParse || !length;
    return length.value_or(-1);
  };
  const auto begin = static_cast<size_t>(obj.TextOffset);
  const TPDFObjectScan scan =
      ScanIndObj(document, obj, window.Ahead(begin, begin + bytes.size()), lookup);
  if (needsParse) return;
  slots_[number].State = kUnusable;
  if (ScanMatchesObject(scan, obj) && !scan.TooDeep) Keep(obj, scan);
}

std::optional<TPDFScanIndex::TScanned> TPDFScanIndex::ScanOnce(TPDFDocument& document,
                                                               TPDFIndObj& obj) {
  slots_[static_cast<size_t>(obj.ObjectNumber)].State = kUnusable;
  document.FileData.PassedItem();
  std::optional<TPDFObjectScan> scan = ScanText(document, obj);
  if (!scan) return std::nullopt;
  return Keep(obj, *scan);
}

std::optional<TPDFScanIndex::TScanned> TPDFScanIndex::Keep(const TPDFIndObj& obj,
                                                           const TPDFObjectScan& scan) {
  // Mostly one container, or containers met one after the other: the scan's
  // order is the walk's already, and an array of a million references needs
  // neither a sort nor a copy.
  std::vector<int32_t> reordered;
  const bool inOrder = std::is_sorted(scan.Containers.begin(), scan.Containers.end());
  if (!inOrder) reordered = ReferencesByContainer(scan);
  const std::vector<int32_t>& ordered = inOrder ? scan.References : reordered;
  // The slots point into the cells with 32 bits; a file with more keeps
  // parsing.
  if (references_.empty()) references_.push_back(0);
  if (references_.size() + ordered.size() + 1 > kMaxReferenceCells) return std::nullopt;
  TSlot& slot = slots_[static_cast<size_t>(obj.ObjectNumber)];
  slot.State = kScanned;
  slot.NameBits =
      scan.NameBits == ~uint64_t{0} ? kEveryName : static_cast<uint16_t>(scan.NameBits);
  slot.Dictionary = scan.ValueIsDictionary ? 1 : 0;
  KeepCopyExtent(slot, obj, scan);
  slot.First = 0;
  if (!ordered.empty()) {
    slot.First = static_cast<uint32_t>(references_.size());
    references_.push_back(static_cast<int32_t>(ordered.size()));
    references_.insert(references_.end(), ordered.begin(), ordered.end());
  }
  return Scanned(slot);
}

void TPDFScanIndex::KeepCopyExtent(TSlot& slot, const TPDFIndObj& obj,
                                   const TPDFObjectScan& scan) {
  slot.CopyBegin = kNoCopyBegin;
  if (obj.InObjectStream || scan.Begin > kMaxCopyBegin || scan.End <= scan.Begin ||
      scan.End > UINT32_MAX) {
    return;
  }
  const int64_t shift = static_cast<int64_t>(scan.End) - obj.TextLength;
  if (shift < -kMaxCopyEndShift - 1 || shift > kMaxCopyEndShift) return;
  slot.CopyBegin = static_cast<uint16_t>(scan.Begin);
  slot.CopyEndShift = static_cast<uint16_t>(shift + kMaxCopyEndShift + 1);
  slot.CopyEndsWithLineEnd = scan.EndsWithLineEnd ? 1 : 0;
}

std::optional<TPDFScanIndex::TExtent> TPDFScanIndex::CopyExtent(const TPDFIndObj& obj) const {
  const auto number = static_cast<size_t>(obj.ObjectNumber);
  if (obj.ObjectNumber <= 0 || number >= slots_.size()) return std::nullopt;
  const TSlot& slot = slots_[number];
  if (slot.State != kScanned || slot.CopyBegin == kNoCopyBegin) return std::nullopt;
  const int64_t end = obj.TextLength + slot.CopyEndShift - kMaxCopyEndShift - 1;
  return TExtent{slot.CopyBegin, static_cast<uint32_t>(end), slot.CopyEndsWithLineEnd != 0};
}

std::span<const int32_t> TPDFScanIndex::References(const TScanned& scanned) const {
  return std::span<const int32_t>(references_).subspan(scanned.First, scanned.Count);
}

TPDFScanIndex::TPDFScanIndex() = default;
TPDFScanIndex::~TPDFScanIndex() = default;

void TPDFScanIndex::Clear() {
  window_.reset();
  slots_.clear();
  slots_.shrink_to_fit();
  references_.clear();
  references_.shrink_to_fit();
}

}  // namespace ostrinel
