/*
 * Finds which object numbers can be reached from the trailer, reading references out of the file's
 * text where it can and loading objects only where it must. FindReachableObjects drives this with
 * a stack of numbers: it asks the document's ScanIndex first, then ScanIndObj, and last walks the
 * loaded object with VisitObjectTree. The text helpers cut an object's bytes out of FileData, and
 * scan positions count from the object's TextOffset, not from the start of the file.
 */
#include "document/VovovODEReachability.h"

#include <algorithm>
#include <span>
#include <unordered_set>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEIntegerSet.h"

namespace ostrinel {
namespace {

// The value of an indirect /Length: the integer the object holds, -1 when it
// holds anything else or does not exist.
int64_t IndirectLength(TPDFDocument& document, int32_t objectNumber) {
  if (auto length = UnparsedIndirectLength(document, objectNumber)) return *length;
  // Reached only for an object PeekIndObj found, since a missing one has already given -1 above.
  // Negative values also become -1.
  auto* number = PDFCast<TPDFNumeric>(document.FindIndObj(objectNumber)->GetObject());
  return number != nullptr ? std::max<int64_t>(number->GetInteger(), -1) : -1;
}

}  // namespace

// Gives -1 for a missing object, and nullopt for one that is parsed or lies in an object stream,
// where the file text can't answer and the caller has to load it.
std::optional<int64_t> UnparsedIndirectLength(const TPDFDocument& document,
                                               int32_t objectNumber) {
  TPDFIndObj scratch;
  const TPDFIndObj* obj = document.PeekIndObj(objectNumber, scratch);
  if (obj == nullptr) return -1;
  if (obj->Parsed || obj->InObjectStream) return std::nullopt;
  return ScanIntegerObject(ObjectFileText(document, *obj));
}

// Iterative, so that deep trees built in memory cannot exhaust the stack.
void VisitObjectTree(TPDFObject* root, const std::function<void(TPDFObject*)>& visit) {
  // Only the contents of a dictionary or array are taken once, which ends cycles; visit still runs
  // each time a shared one is met. References are visited but not followed. The stack reverses
  // order: the array [A B C] is visited as C, B, A.
  std::unordered_set<const TPDFObject*> entered;
  std::vector<TPDFObject*> pending{root};
  while (!pending.empty()) {
    TPDFObject* obj = pending.back();
    pending.pop_back();
    if (obj == nullptr) continue;
    visit(obj);
    if (auto* dict = PDFCast<TPDFDictionary>(obj)) {
      if (!entered.insert(dict).second) continue;
      TPDFName* key = nullptr;
      TPDFObject* value = nullptr;
      for (int i = 0; dict->GetEntry(i, key, value); ++i) pending.push_back(value);
    } else if (auto* array = PDFCast<TPDFArray>(obj)) {
      if (!entered.insert(array).second) continue;
      for (int i = 0; i < array->Count(); ++i) pending.push_back(array->GetItem(i));
    } else if (auto* stream = PDFCast<TPDFStream>(obj)) {
      pending.push_back(stream->GetDictionary());
    }
  }
}

std::string_view ObjectFileText(const TPDFDocument& document, const TPDFIndObj& obj) {
  if (obj.InObjectStream || obj.TextOffset <= 0 || obj.TextLength <= 0) return {};
  std::string_view data = document.FileData;
  auto offset = static_cast<uint64_t>(obj.TextOffset);
  if (offset >= data.size()) return {};
  // substr stops at the end of the file: offset 90 and length 50 in 100 bytes give 10 bytes.
  return data.substr(offset, static_cast<uint64_t>(obj.TextLength));
}

std::string_view FileTextFrom(const TPDFDocument& document, const TPDFIndObj& obj,
                              uint64_t extra) {
  std::string_view text = ObjectFileText(document, obj);
  if (text.empty()) return text;
  std::string_view data = document.FileData;
  return data.substr(static_cast<uint64_t>(obj.TextOffset), text.size() + extra);
}

TPDFObjectScan ScanIndObj(TPDFDocument& document, const TPDFIndObj& obj) {
  return ScanIndObj(document, obj, FileTextFrom(document, obj, kEndObjSearchBytes));
}

TPDFObjectScan ScanIndObj(TPDFDocument& document, const TPDFIndObj& obj, std::string_view bytes) {
  auto lookup = [&document](int32_t objectNumber) {
    return IndirectLength(document, objectNumber);
  };
  return ScanIndObj(document, obj, bytes, lookup);
}

// bytes must begin at the object's TextOffset. The recorded length is tried first; the longer text
// is scanned only when a header was found but the object was not whole.
TPDFObjectScan ScanIndObj(const TPDFDocument& document, const TPDFIndObj& obj,
                          std::string_view bytes, const TPDFLengthLookup& lookup) {
  std::string_view text = bytes.substr(0, ObjectFileText(document, obj).size());
  TPDFObjectScan scan = ScanObjectText(text, lookup);
  if (scan.Whole || scan.HeaderNumber < 0) return scan;
  return bytes.size() > text.size() ? ScanObjectText(bytes, lookup) : scan;
}

// The header must carry the entry's own numbers, because an offset may lead to another object's
// text.
bool ScanMatchesObject(const TPDFObjectScan& scan, const TPDFIndObj& obj) {
  return scan.Whole && scan.HeaderNumber == obj.ObjectNumber &&
         scan.HeaderGeneration == obj.Generation;
}

std::string_view ScannedText(const TPDFDocument& document, const TPDFIndObj& obj,
                             const TPDFObjectScan& scan) {
  return ScannedText(document, obj, scan.Begin, scan.End);
}

std::string_view ScannedText(const TPDFDocument& document, const TPDFIndObj& obj, size_t begin,
                             size_t end) {
  // With TextOffset 1000, begin 8 and end 60 give file bytes 1008 up to 1060. The same extra
  // length as in ScanIndObj is used, so an end found past the recorded length is still covered.
  return FileTextFrom(document, obj, kEndObjSearchBytes).substr(begin, end - begin);
}

std::vector<bool> FindReachableObjects(TPDFDocument& document, int32_t highest,
                                       const DAVEZadeviDevivuVoradovUdiz& objectStreams) {
  // One slot more than highest, so that a number is its own index; a highest of 5 gives six slots.
  std::vector<bool> reached(static_cast<size_t>(std::max(highest, 0)) + 1, false);
  std::vector<int32_t> pending;
  auto noteReference = [&pending](TPDFObject* obj) {
    if (auto* ref = PDFCast<TPDFIndRef>(obj)) pending.push_back(ref->GetObjectNumber());
  };
  VisitObjectTree(document.Trailer, noteReference);
  while (!pending.empty()) {
    int32_t number = pending.back();
    pending.pop_back();
    // Object 0 heads the free list; it is never an object.
    if (number <= 0 || number > highest || reached[static_cast<size_t>(number)]) continue;
    // Marked before its references are read, so objects that refer to each other end the loop. A
    // number without an object is marked too.
    reached[static_cast<size_t>(number)] = true;
    // An object stream counts as reached, but its own references are not followed.
    if (objectStreams.Contains(static_cast<uint32_t>(number))) continue;
    // A scan counts its own read of the file; the reads below count here.
    if (auto scanned = document.ScanIndex.Scan(document, number)) {
      std::span<const int32_t> references = document.ScanIndex.References(*scanned);
      pending.insert(pending.end(), references.begin(), references.end());
      continue;
    }
    document.FileData.PassedItem();
    TPDFIndObj scratch;
    TPDFIndObj* obj = document.PeekIndObj(number, scratch);
    if (obj == nullptr) continue;
    if (!obj->Parsed && !obj->InObjectStream) {
      TPDFObjectScan scan = ScanIndObj(document, *obj);
      if (ScanMatchesObject(scan, *obj)) {
        pending.insert(pending.end(), scan.References.begin(), scan.References.end());
        continue;
      }
      // Without file text there is nothing to load; text whose scan failed or did not match still
      // goes to the parser below.
      if (ObjectFileText(document, *obj).empty()) continue;
    }
    VisitObjectTree(document.FindIndObj(number)->GetObject(), noteReference);
  }
  return reached;
}

}  // namespace ostrinel
