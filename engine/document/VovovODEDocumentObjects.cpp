// The document's indirect objects: the list built from the cross-reference
// entries, the search index over it, object texts (file spans and object
// stream slots), new objects, and the decryption walk over references.
#include <algorithm>
#include <climits>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "document/VovovODEObjectStreamCache.h"
#include "document/VovovODEObjectStreamTable.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODETextFunctions.h"

namespace ostrinel {
namespace {

// Adds the object number of every reference inside obj to numbers. A
// stream's dictionary is not walked.
void CollectReferences(TPDFObject* obj, std::vector<int32_t>& numbers) {
  if (auto* ref = PDFCast<TPDFIndRef>(obj)) {
    numbers.push_back(ref->GetObjectNumber());
  } else if (auto* dict = PDFCast<TPDFDictionary>(obj)) {
    TPDFName* key = nullptr;
    TPDFObject* value = nullptr;
    for (int i = 0; dict->GetEntry(i, key, value); ++i) CollectReferences(value, numbers);
  } else if (auto* array = PDFCast<TPDFArray>(obj)) {
    for (int i = 0; i < array->Count(); ++i) CollectReferences(array->GetItem(i), numbers);
  }
}

// A number item of an object stream's offset table.
bool TableNumber(const std::vector<int64_t>& table, int64_t index, int64_t& value) {
  if (index < 0 || static_cast<uint64_t>(index) >= table.size()) return false;
  value = table[static_cast<size_t>(index)];
  return value != kNotATableNumber;
}

// Lists the slots of record's table by object number.
void IndexSlots(TPDFObjectStream& record) {
  record.SlotsIndexed = true;
  int64_t number = 0;
  for (int64_t k = 0; k < record.ObjectCount; ++k) {
    if (TableNumber(record.OffsetTable, 2 * k, number))
      record.SlotsByNumber.emplace_back(number, k);
  }
  std::stable_sort(record.SlotsByNumber.begin(), record.SlotsByNumber.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

// The index of obj's slot: the one its cross-reference entry names when the
// table lists obj's number there, else the first slot that lists the number
// (some producers write wrong indices, and peers find objects by number);
// -1 when no slot lists it.
int64_t FindSlot(const TPDFIndObj* obj, TPDFObjectStream& record) {
  const int64_t index = obj->StreamIndex;
  int64_t number = 0;
  if (index >= 0 && index < record.ObjectCount &&
      TableNumber(record.OffsetTable, 2 * index, number) && number == obj->ObjectNumber) {
    return index;
  }
  if (!record.SlotsIndexed) IndexSlots(record);
  auto it = std::lower_bound(
      record.SlotsByNumber.begin(), record.SlotsByNumber.end(), int64_t{obj->ObjectNumber},
      [](const std::pair<int64_t, int64_t>& slot, int64_t wanted) { return slot.first < wanted; });
  return it != record.SlotsByNumber.end() && it->first == obj->ObjectNumber ? it->second : -1;
}

// The text of obj's slot in an object stream: an object header, then the
// bytes from the slot's offset to the next slot's (the last slot runs to the
// end of the data). The unreadable-slot text when the table does not list obj.
std::string SlotText(const TPDFIndObj* obj, TPDFObjectStream& record) {
  const int64_t count = record.ObjectCount;
  const std::vector<int64_t>& table = record.OffsetTable;
  if (record.FirstOffset <= 0 || count <= 0 || table.size() < 2 * static_cast<uint64_t>(count)) {
    return obj->UnreadableSlotText();
  }
  const int64_t index = FindSlot(obj, record);
  int64_t start = 0;
  if (index < 0 || !TableNumber(table, 2 * index + 1, start)) return obj->UnreadableSlotText();
  const std::string& data = record.DecodedData;
  int64_t end = 0;
  if (index >= count - 1 || !TableNumber(table, 2 * index + 3, end)) {
    end = static_cast<int64_t>(data.size());
  }
  std::string text = IntToText(obj->ObjectNumber) + " " + IntToText(obj->Generation) + " obj\r";
  int64_t from = std::max<int64_t>(record.FirstOffset + start, 0);
  if (end > start && from < static_cast<int64_t>(data.size())) {
    text += data.substr(static_cast<size_t>(from), static_cast<size_t>(end - start));
  }
  return text;
}

// The record of object stream stream: its /First and /N, its data decoded
// (at most what ObjectStreamDecodeLimit allows) and the offset table read
// from the data's first /First bytes.
std::unique_ptr<TPDFObjectStream> MakeObjectStreamRecord(TPDFStream& stream,
                                                         const TPDFDecodeBudget& budget) {
  auto made = std::make_unique<TPDFObjectStream>();
  TPDFDictionary* dict = stream.GetDictionary();
  made->FirstOffset = dict->GetIntegerEntry("First", 0);
  made->ObjectCount = dict->GetIntegerEntry("N", 0);
  made->DecodedData = stream.GetDecodedData(ObjectStreamDecodeLimit(budget));
  if (made->FirstOffset > 0) {
    made->OffsetTable = ReadOffsetTable(
        std::string_view(made->DecodedData).substr(0, static_cast<size_t>(made->FirstOffset)));
  }
  return made;
}

}  // namespace

// Section offsets end the text of an object that a cross-reference section
// follows. The list takes the entries over: their records are made only for
// the objects used.
void TPDFDocument::BuildIndObjList() {
  IndObjs.Assign(this, std::move(XRefEntries), XRefSectionOffsets,
                 static_cast<int64_t>(FileData.size()));
  XRefEntries = TPDFXRefEntries();
  IndexIndObjs();
}

// One slot per number up to the highest: a lookup is one index, and the
// numbers are bounded by kMaxObjectNumber (or made one above the highest).
void TPDFDocument::IndexIndObjs() {
  int32_t highest = -1;
  for (size_t i = 0; i < IndObjs.size(); ++i) highest = std::max(highest, IndObjs.NumberAt(i));
  IndObjPositions.reserve(static_cast<size_t>(highest + 1) + kAddedObjectRoom);
  IndObjPositions.assign(static_cast<size_t>(highest + 1), -1);
  ScanIndex.Clear();
  if (WalkMemo) *WalkMemo = TPDFWalkMemo();
  for (size_t i = 0; i < IndObjs.size(); ++i) {
    int32_t number = IndObjs.NumberAt(i);
    if (number < 0) continue;
    int32_t& position = IndObjPositions[static_cast<size_t>(number)];
    if (position < 0) position = static_cast<int32_t>(i);
  }
}

// Object 0 heads the free list and is never an object: a reference to it, such as
// a trailer's /Root 0 0 R, resolves to nothing, as it does for every peer reader.
TPDFIndObj* TPDFDocument::FindIndObj(int32_t objectNumber) const {
  if (objectNumber <= 0 || static_cast<size_t>(objectNumber) >= IndObjPositions.size()) {
    return nullptr;
  }
  int32_t position = IndObjPositions[static_cast<size_t>(objectNumber)];
  return position >= 0 ? IndObjs[static_cast<size_t>(position)] : nullptr;
}

TPDFIndObj* TPDFDocument::PeekIndObj(int32_t objectNumber, TPDFIndObj& scratch) const {
  if (objectNumber <= 0 || static_cast<size_t>(objectNumber) >= IndObjPositions.size()) {
    return nullptr;
  }
  int32_t position = IndObjPositions[static_cast<size_t>(objectNumber)];
  return position >= 0 ? &IndObjs.Peek(static_cast<size_t>(position), scratch) : nullptr;
}

std::string_view TPDFDocument::IndObjTextView(TPDFIndObj* obj, std::string& holder) {
  if (obj->InObjectStream) {
    holder = GetIndObjText(obj);
    return holder;
  }
  if (obj->TextOffset <= 0 || obj->TextLength <= 0) return std::string_view();
  auto offset = static_cast<size_t>(obj->TextOffset);
  if (offset >= FileData.size()) return std::string_view();
  return FileData.View().substr(offset, static_cast<size_t>(obj->TextLength));
}

std::string TPDFDocument::GetIndObjText(TPDFIndObj* obj) {
  if (!obj->InObjectStream) {
    std::string unused;
    return std::string(IndObjTextView(obj, unused));
  }
  TPDFIndObj* holder = FindIndObj(obj->StreamObjectNumber);
  auto* stream = holder != nullptr ? PDFCast<TPDFStream>(holder->GetObject()) : nullptr;
  if (stream == nullptr || stream->GetDictionary()->GetTypeName() != "ObjStm") {
    return obj->UnreadableSlotText();
  }
  TPDFObjectStream* record = stream->GetObjectStream();
  if (record == nullptr) {
    // An encrypted object stream is decrypted as a whole before its objects
    // are cut from it.
    if (GetEncryptionState() == 1 && !AcceptedPassword.empty()) {
      std::string password = AcceptedPassword.substr(1);
      if (!CheckUserPassword(password)) CheckOwnerPassword(password);
      holder->Decrypt();
    }
    record = ObjectStreams.Add(*stream, MakeObjectStreamRecord(*stream, DecodeBudget));
  } else if (!ObjectStreams.Holds(*record)) {
    // Dropped to keep the decoded streams within their bound; the table
    // read from the first decoding stays.
    record->DecodedData = stream->GetDecodedData(ObjectStreamDecodeLimit(DecodeBudget));
  }
  ObjectStreams.Use(*record);
  return SlotText(obj, *record);
}

TPDFObject* TPDFDocument::LookupIndObj(TPDFObject*, int32_t objectNumber, int32_t) {
  TPDFIndObj* obj = FindIndObj(objectNumber);
  return obj != nullptr ? obj->GetObject() : nullptr;
}

// New objects are numbered after the highest existing one, never in gaps.
// Their contents are plain, so in an encrypted document the writer encrypts
// them like every decrypted object.
TPDFIndObj* TPDFDocument::AddIndObj(TPDFObject* obj) {
  auto* size = PDFCast<TPDFNumeric>(Trailer->GetValue("Size"));
  if (size == nullptr) {
    size = Structure->MakeNumeric(1);
    Trailer->SetValue("Size", size);
  }
  // The index ends at the highest number listed.
  auto highest = static_cast<int32_t>(std::max<size_t>(IndObjPositions.size(), 1) - 1);
  TPDFIndObj* added = IndObjs.Add(this, highest + 1);
  added->Object = obj;
  added->Parsed = true;
  added->Decrypted = true;
  obj->SetIndirect(highest + 1, 0);
  IndObjPositions.resize(static_cast<size_t>(highest) + 1, -1);
  IndObjPositions.push_back(static_cast<int32_t>(IndObjs.size() - 1));
  size->SetNumber(highest + 2);
  return added;
}

void TPDFDocument::RegisterNewIndObj(TPDFObject*, int32_t& objectNumber, int32_t& generation,
                                     TPDFObject* obj) {
  TPDFIndObj* added = AddIndObj(obj);
  objectNumber = added->ObjectNumber;
  generation = added->Generation;
}

TPDFIndRef* TPDFDocument::AddIndirect(TPDFObject* obj) {
  TPDFIndObj* added = AddIndObj(obj);
  return Structure->MakeIndRef(added->ObjectNumber, added->Generation);
}

// Walks with a list of pending numbers rather than by recursion: long chains
// of references (outlines, page lists) must not exhaust the call stack. An
// object is marked decrypted before its references are followed, so cycles
// end.
void TPDFDocument::PrepareIndObj(int32_t objectNumber, int32_t) {
  if (GetEncryptionState() != 1 || AcceptedPassword.empty()) return;
  std::vector<int32_t> pending{objectNumber};
  while (!pending.empty()) {
    TPDFIndObj* obj = FindIndObj(pending.back());
    pending.pop_back();
    if (obj == nullptr || obj->Decrypted) continue;
    obj->Decrypt();
    if (obj->Decrypted) CollectReferences(obj->Object, pending);
  }
}

void TPDFDocument::PrepareReferences(TPDFObject* obj) {
  std::vector<int32_t> numbers;
  CollectReferences(obj, numbers);
  for (int32_t number : numbers) PrepareIndObj(number);
}

}  // namespace ostrinel
