// unreferenced-object: objects of the cross-reference table that no
// reference from the trailer reaches but that hold text or a stream: an
// old packet or page left behind by an editor, a deleted comment. Readers
// never show them, but they stay in the file. Reported only: the writer
// writes only what the trailer reaches, so any rewrite drops them.
#include <algorithm>
#include <deque>
#include <unordered_set>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "document/VovovODEReachability.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEIntegerSet.h"
#include "support/VovovODEPDFText.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "unreferenced-object";
// Text shown of an object's first string, in bytes.
constexpr size_t kMaxShownText = 60;

// Streams of the file's own structure, which nothing refers to by design:
// cross-reference streams and object streams; dict is the stream's.
bool IsStructureStream(TPDFDictionary* dict) {
  std::string type = dict->GetTypeName();
  return type == "XRef" || type == "ObjStm";
}

std::string StreamText(TPDFDictionary* dict, uint64_t size) {
  return IsStructureStream(dict) ? std::string()
                                 : "stream, " + std::to_string(size) + " bytes";
}

// The file offset of a linearized file's hint stream (the first value of
// the linearization dictionary's /H), -1 when there is none. The hint
// stream is the other object of the file's structure that nothing refers to.
int64_t HintStreamOffset(TPDFDocument& document) {
  const TPDFIndObjList& objects = document.IndObjs;
  TPDFIndObj* first = nullptr;
  int64_t firstOffset = 0;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects.OffsetAt(i) > 0 && (first == nullptr || objects.OffsetAt(i) < firstOffset)) {
      first = objects[i];
      firstOffset = objects.OffsetAt(i);
    }
  }
  auto* dict = PDFCast<TPDFDictionary>(first != nullptr ? first->GetObject() : nullptr);
  if (dict == nullptr || dict->IndexOfKey("Linearized") < 0) return -1;
  auto* hints = PDFCast<TPDFArray>(dict->GetValue("H", true));
  auto* offset = PDFCast<TPDFNumeric>(hints != nullptr ? hints->GetItem(0) : nullptr);
  return offset != nullptr ? offset->GetInteger() : -1;
}

// The first non-empty string in obj, breadth first in entry order, as UTF-8.
std::string FirstText(TPDFObject* obj) {
  std::deque<TPDFObject*> pending{obj};
  std::unordered_set<const TPDFObject*> entered;
  while (!pending.empty()) {
    TPDFObject* item = pending.front();
    pending.pop_front();
    auto* string = PDFCast<TPDFString>(item);
    if (string != nullptr && !string->GetBytes().empty())
      return TextStringToUtf8(string->GetBytes());
    if (!entered.insert(item).second) continue;
    TPDFName* key = nullptr;
    TPDFObject* value = nullptr;
    auto* dict = PDFCast<TPDFDictionary>(item);
    for (int i = 0; dict != nullptr && dict->GetEntry(i, key, value); ++i) pending.push_back(value);
    auto* array = PDFCast<TPDFArray>(item);
    for (int i = 0; array != nullptr && i < array->Count(); ++i)
      pending.push_back(array->GetItem(i));
  }
  return std::string();
}

// What obj holds for people: "stream, 120 bytes", the start of its first
// non-empty string, or empty when it holds neither.
std::string HeldText(TPDFObject* obj) {
  if (auto* stream = PDFCast<TPDFStream>(obj)) {
    return StreamText(stream->GetDictionary(), stream->RawDataView().size());
  }
  std::string text = FirstText(obj);
  if (text.size() > kMaxShownText) text = text.substr(0, kMaxShownText) + "...";
  return text;
}

// HeldText of obj, an object not parsed yet of a document without a
// cipher, read without parsing it into the document: a stream's dictionary
// is parsed apart and its data only located, so that an unreferenced stream
// of any size is neither copied nor kept. The size told is that of the data
// the parse would take.
std::string HeldTextUnparsed(TPDFIndObj& obj) {
  TPDFStructure apart;
  std::string holder;
  std::string_view text;
  int64_t start = 0;
  int64_t length = -1;
  TPDFObject* head = obj.ParseHead(apart, holder, text, start, length);
  auto* dict = PDFCast<TPDFDictionary>(head);
  if (dict == nullptr || length < 0) return HeldText(head);
  const auto skipped = std::min<uint64_t>(text.size(), static_cast<uint64_t>(start - 1));
  return StreamText(dict, std::min<uint64_t>(static_cast<uint64_t>(length), text.size() - skipped));
}

void FindUnreferencedObject(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  // The records of reached objects are never needed, so they are not made.
  const TPDFIndObjList& objects = document.IndObjs;
  int32_t highest = 0;
  DAVEZadeviDevivuVoradovUdiz objectStreams;
  for (size_t i = 0; i < objects.size(); ++i) {
    highest = std::max(highest, objects.NumberAt(i));
    if (objects.StreamNumberAt(i) > 0) {
      objectStreams.Include(static_cast<uint32_t>(objects.StreamNumberAt(i)));
    }
  }
  std::vector<bool> reached = FindReachableObjects(document, highest, objectStreams);
  const int64_t hintStream = HintStreamOffset(document);
  for (size_t i = 0; i < objects.size(); ++i) {
    const auto number = static_cast<size_t>(objects.NumberAt(i));
    if (number == 0 || number >= reached.size() || reached[number]) continue;
    if (objectStreams.Contains(static_cast<uint32_t>(number)) ||
        objects.OffsetAt(i) == hintStream) {
      continue;
    }
    TPDFIndObj* obj = objects[i];
    std::string text;
    if (!obj->Parsed && document.GetEncryptionState() == 0) {
      text = HeldTextUnparsed(*obj);
    } else {
      obj->Decrypt();
      text = HeldText(obj->GetObject());
    }
    if (!text.empty())
      findings.push_back({kKind, ObjectPlace(obj->ObjectNumber, obj->Generation), text});
  }
}

}  // namespace

TPDFMetadataKind UnreferencedObjectKind() {
  return {kKind, FindUnreferencedObject, nullptr};
}

}  // namespace ostrinel
