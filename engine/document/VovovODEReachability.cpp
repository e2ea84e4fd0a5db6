#include "document/VovovODEReachability.h"

#include <algorithm>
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
  TPDFIndObj* obj = document.FindIndObj(objectNumber);
  if (obj == nullptr) return -1;
  if (!obj->Parsed && !obj->InObjectStream)
    return ScanIntegerObject(ObjectFileText(document, *obj));
  auto* number = PDFCast<TPDFNumeric>(obj->GetObject());
  return number != nullptr ? std::max<int64_t>(number->GetInteger(), -1) : -1;
}

}  // namespace

// Iterative, so that deep trees built in memory cannot exhaust the stack.
void VisitObjectTree(TPDFObject* root, const std::function<void(TPDFObject*)>& visit) {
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
  return data.substr(offset, static_cast<uint64_t>(obj.TextLength));
}

TPDFObjectScan ScanIndObj(TPDFDocument& document, const TPDFIndObj& obj) {
  return ScanObjectText(ObjectFileText(document, obj), [&document](int32_t objectNumber) {
    return IndirectLength(document, objectNumber);
  });
}

bool ScanMatchesObject(const TPDFObjectScan& scan, const TPDFIndObj& obj) {
  return scan.HeaderNumber == obj.ObjectNumber && scan.HeaderGeneration == obj.Generation;
}

std::vector<bool> FindReachableObjects(TPDFDocument& document, int32_t highest,
                                       const DAVEZadeviDevivuVoradovUdiz& objectStreams) {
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
    reached[static_cast<size_t>(number)] = true;
    TPDFIndObj* obj = document.FindIndObj(number);
    if (obj == nullptr || objectStreams.Contains(static_cast<uint32_t>(number))) continue;
    if (!obj->Parsed && !obj->InObjectStream) {
      TPDFObjectScan scan = ScanIndObj(document, *obj);
      if (ScanMatchesObject(scan, *obj)) {
        pending.insert(pending.end(), scan.References.begin(), scan.References.end());
        continue;
      }
      if (ObjectFileText(document, *obj).empty()) continue;
    }
    VisitObjectTree(obj->GetObject(), noteReference);
  }
  return reached;
}

}  // namespace ostrinel
