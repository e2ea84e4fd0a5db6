// Operations of the PDF objects other than their serialisation
// (VovovODESerialize.cpp) and stream decoding (VovovODEStreamDecoding.cpp).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "structure/VovovODEStructure.h"

namespace ostrinel {

// Holder counts let the store decide in constant time whether any container
// still holds an object. Objects of another store are not counted: that
// store's releases never look at this store's containers.
void TPDFObject::Hold(TPDFObject* child) {
  if (child != nullptr && child->store_ == store_) ++child->holders_;
}

void TPDFObject::Unhold(TPDFObject* child) {
  // The test for a count above zero keeps the unsigned counter from wrapping to a huge value,
  // which would make the object look held for good.
  if (child != nullptr && child->store_ == store_ && child->holders_ > 0) --child->holders_;
}

std::string TPDFObject::Serialize() {
  std::string out;
  AppendSerialized(out);
  return out;
}

void TPDFObject::ReleaseTree() {
  store_->ReleaseObject(this);
}

// Objects without a reference have nothing to shift; references and containers override this.
void TPDFObject::ShiftObjectNumbers(int32_t) {}

bool TPDFObject::RefersTo(const TPDFObject*) const {
  return false;
}

void TPDFObject::SetIndirect(int32_t objectNumber, int32_t generation) {
  indirect_ = true;
  indirectNumber_ = objectNumber;
  indirectGeneration_ = generation;
}

int64_t TPDFNumeric::GetInteger() const {
  // nearbyint rounds in the default mode: to nearest, ties to even.
  double rounded = std::nearbyint(value_);
  // NaN compares false with both bounds below, so it has to be caught before the cast, which is
  // undefined for it.
  if (std::isnan(rounded)) return 0;
  constexpr double kTwoTo63 = 9223372036854775808.0;
  // The bound is 2^63 because the largest int64, 2^63 - 1, has no exact double. -2^63 is exact and
  // in range, hence the strict comparison below. In range, 2.5 gives 2 and 3.5 gives 4.
  if (rounded >= kTwoTo63) return std::numeric_limits<int64_t>::max();
  if (rounded < -kTwoTo63) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(rounded);
}

void TPDFIndRef::ShiftObjectNumbers(int32_t delta) {
  // Wraps like the 32-bit field it is instead of overflowing.
  objectNumber_ =
      static_cast<int32_t>(static_cast<uint32_t>(objectNumber_) + static_cast<uint32_t>(delta));
}

TPDFObject* TPDFIndRef::Resolve() {
  const auto& handler = Store()->OnResolveReference;
  return handler ? handler(this, objectNumber_, generation_) : nullptr;
}

// ---- TPDFDictionary

int TPDFDictionary::IndexOfKey(const std::string& key) const {
  // A linear scan that skips null keys. Keys may occur twice, and the first one wins here and in
  // the methods built on this search.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].first != nullptr && entries_[i].first->GetName() == key) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

TPDFObject* TPDFDictionary::GetValue(const std::string& key, bool resolve) const {
  int index = IndexOfKey(key);
  if (index < 0) return nullptr;
  TPDFObject* value = entries_[index].second;
  auto* reference = PDFCast<TPDFIndRef>(value);
  // A reference that leads to another reference is returned as that second reference, so a cast of
  // the result to the wanted kind then gives nil.
  return resolve && reference != nullptr ? reference->Resolve() : value;
}

int32_t TPDFDictionary::GetIntegerEntry(const std::string& key, int32_t fallback) const {
  auto* number = PDFCast<TPDFNumeric>(GetValue(key, true));
  if (number == nullptr) return fallback;
  // Clamped before narrowing, so 3000000000 becomes 2147483647 instead of wrapping to a negative
  // number.
  return static_cast<int32_t>(std::clamp<int64_t>(number->GetInteger(),
                                                  std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

std::string TPDFDictionary::GetTypeName() const {
  auto* name = PDFCast<TPDFName>(GetValue("Type"));
  return name != nullptr ? name->GetName() : std::string();
}

void TPDFDictionary::SetValue(const std::string& key, TPDFObject* value) {
  // A dictionary that held itself would send ReleaseTree and ShiftObjectNumbers into endless
  // recursion.
  if (value == this) return;
  SetEntry(Store()->MakeKeyName(key), value);
}

void TPDFDictionary::SetEntry(TPDFName* key, TPDFObject* value) {
  PutEntry(key != nullptr ? IndexOfKey(key->GetName()) : -1, key, value);
}

void TPDFDictionary::PutEntry(int index, TPDFName* key, TPDFObject* value) {
  // The new pair is counted before the old one is dropped: setting the value already there takes
  // its count from 1 to 2 and back to 1, never through zero.
  Hold(key);
  Hold(value);
  if (index < 0) {
    entries_.emplace_back(key, value);
    return;
  }
  Unhold(entries_[index].first);
  Unhold(entries_[index].second);
  entries_[index] = {key, value};
}

void TPDFDictionary::RemoveKey(const std::string& key) {
  int index = IndexOfKey(key);
  if (index < 0) return;
  Unhold(entries_[index].first);
  Unhold(entries_[index].second);
  // Later entries move down one place, so insertion order is kept but indexes past this one
  // change. A second entry with the same key becomes the one found next.
  entries_.erase(entries_.begin() + index);
}

void TPDFDictionary::DeleteKey(const std::string& key) {
  int index = IndexOfKey(key);
  if (index < 0) return;
  auto [name, value] = entries_[index];
  // Offered while this dictionary still holds them, so nothing it held is
  // freed here; they stay in the store until it is cleared.
  if (PDFCast<TPDFDictionary>(value) != nullptr || PDFCast<TPDFArray>(value) != nullptr) {
    value->ReleaseTree();
  }
  if (!TPDFStructure::IsCommonName(key)) Store()->ReleaseObject(name);
  RemoveKey(key);
}

void TPDFDictionary::AssignFrom(TPDFDictionary* source) {
  if (source == nullptr) return;
  if (source->Store() != Store()) {
    // Objects cannot be shared between stores, so the source is written out and parsed into this
    // one. If the text does not parse to a dictionary, the entries here stay as they were.
    source = PDFCast<TPDFDictionary>(Store()->ParseObject(source->Serialize()));
    if (source == nullptr) return;
  }
  // Passed by value, so SetEntries works on a copy of the list and assigning a dictionary to
  // itself keeps its entries.
  SetEntries(source->entries_);
}

void TPDFDictionary::SetEntries(std::vector<std::pair<TPDFName*, TPDFObject*>> entries) {
  for (auto& [key, value] : entries) {
    Hold(key);
    Hold(value);
  }
  // Only after the new entries are held, so an object in both lists keeps a count above zero
  // throughout.
  UnholdEntries();
  entries_ = std::move(entries);
}

bool TPDFDictionary::GetEntry(int index, TPDFName*& key, TPDFObject*& value) const {
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) {
    key = nullptr;
    value = nullptr;
    return false;
  }
  key = entries_[index].first;
  value = entries_[index].second;
  return true;
}

void TPDFDictionary::ReleaseEntries() {
  for (auto& [key, value] : entries_) {
    Store()->ReleaseObject(key);
    Store()->ReleaseObject(value);
  }
  // The counts must drop before the list is cleared, since the pointers to the counted objects go
  // with it.
  UnholdEntries();
  entries_.clear();
}

void TPDFDictionary::ReleaseEntryTrees() {
  // By index: a release never changes this dictionary, but stays safe if it did.
  for (size_t i = 0; i < entries_.size(); ++i) {
    auto [key, value] = entries_[i];
    if (key != nullptr) key->ReleaseTree();
    if (value != nullptr) value->ReleaseTree();
  }
}

void TPDFDictionary::ReleaseTree() {
  ReleaseEntryTrees();
  // Has to come last: the store may delete this dictionary here, after which no member can be
  // touched.
  Store()->ReleaseObject(this);
}

void TPDFDictionary::ShiftObjectNumbers(int32_t delta) {
  for (auto& entry : entries_) {
    if (entry.second != nullptr) entry.second->ShiftObjectNumbers(delta);
  }
}

bool TPDFDictionary::RefersTo(const TPDFObject* obj) const {
  // Compares pointers, one level deep: an indirect reference that leads to obj does not count, nor
  // does obj inside a nested container.
  return std::any_of(entries_.begin(), entries_.end(), [obj](const auto& entry) {
    return entry.first == obj || entry.second == obj;
  });
}

void TPDFDictionary::UnholdEntries() {
  // Changes the counts only. The pointers stay in entries_, so a caller must replace or clear the
  // list, or be freeing the dictionary, or they would be dropped twice.
  for (auto& [key, value] : entries_) {
    Unhold(key);
    Unhold(value);
  }
}

void TPDFDictionary::Unlink() {
  UnholdEntries();
}

// ---- TPDFArray

void TPDFArray::Add(TPDFObject* item) {
  Hold(item);
  items_.push_back(item);
}

void TPDFArray::Reserve(int count) {
  // With 10 items and room for 16, a count of 4 changes nothing, while a count of 8 reserves 18.
  if (count > 0 && items_.capacity() - items_.size() < static_cast<size_t>(count)) {
    items_.reserve(items_.size() + count);
  }
}

TPDFObject* TPDFArray::GetItem(int index) const {
  return index >= 0 && static_cast<size_t>(index) < items_.size() ? items_[index] : nullptr;
}

void TPDFArray::ReplaceItem(int index, TPDFObject* item) {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) return;
  TPDFObject* old = items_[index];
  Store()->ReleaseObject(old);  // still held here, so it stays in the store
  // Held before the old item is dropped, so putting the same item back leaves its count unchanged.
  Hold(item);
  Unhold(old);
  items_[index] = item;
}

void TPDFArray::ReleaseTree() {
  // Items are offered singly, not as trees the way a dictionary does it: the contents of a nested
  // container are not walked.
  for (size_t i = 0; i < items_.size(); ++i) Store()->ReleaseObject(items_[i]);
  Store()->ReleaseObject(this);
}

void TPDFArray::ShiftObjectNumbers(int32_t delta) {
  for (TPDFObject* item : items_) {
    if (item != nullptr) item->ShiftObjectNumbers(delta);
  }
}

bool TPDFArray::RefersTo(const TPDFObject* obj) const {
  return std::find(items_.begin(), items_.end(), obj) != items_.end();
}

void TPDFArray::Unlink() {
  for (TPDFObject* item : items_) Unhold(item);
}

// ---- TPDFStream

TPDFStream::TPDFStream(TPDFStructure* store, TPDFDictionary* dictionary)
    : TPDFObject(store, kKind), dictionary_(dictionary) {
  // The other methods use dictionary_ without a null test, so it must never be null; SetDictionary
  // refuses null for the same reason.
  Hold(dictionary_);
}

void TPDFStream::ReleaseTree() {
  // Only the entries are offered here. The dictionary itself is still held by the stream and is
  // offered in Unlink, when the store frees the stream.
  dictionary_->ReleaseEntryTrees();
  Store()->ReleaseObject(this);
}

void TPDFStream::ShiftObjectNumbers(int32_t delta) {
  dictionary_->ShiftObjectNumbers(delta);
}

bool TPDFStream::RefersTo(const TPDFObject* obj) const {
  return dictionary_->RefersTo(obj);
}

void TPDFStream::SetDictionary(TPDFDictionary* dictionary) {
  // The current one is refused: releasing it would free what the stream keeps.
  if (dictionary == nullptr || dictionary == dictionary_) return;
  TPDFDictionary* old = dictionary_;
  // The hold is dropped before the offer, because the store frees only what no container holds. A
  // dictionary held elsewhere survives.
  Unhold(old);
  Store()->ReleaseObject(old);
  dictionary_ = dictionary;
  Hold(dictionary_);
}

const std::string& TPDFStream::GetRawData() const {
  if (inSource_) {
    // The copy is made before the view is reset. With inSource_ cleared, later calls return
    // rawData_ directly.
    rawData_.assign(source_);
    source_ = std::string_view();
    inSource_ = false;
  }
  return rawData_;
}

std::string_view TPDFStream::RawDataView() const {
  return inSource_ ? source_ : std::string_view(rawData_);
}

void TPDFStream::SetRawDataSource(std::string_view source) {
  rawData_.clear();
  // Clearing alone keeps the capacity; this asks for the memory of the old data to be given back.
  rawData_.shrink_to_fit();
  source_ = source;
  inSource_ = true;
}

void TPDFStream::SetRawData(std::string data) {
  // The source is dropped first: were inSource_ left set, the next GetRawData would overwrite the
  // new data with the old range.
  source_ = std::string_view();
  inSource_ = false;
  rawData_ = std::move(data);
  auto size = static_cast<double>(rawData_.size());
  // Not resolved, so a /Length that is a reference fails the cast and is replaced by a direct
  // number, leaving the object it referred to unchanged. A direct number is updated in place.
  auto* length = PDFCast<TPDFNumeric>(dictionary_->GetValue("Length"));
  if (length != nullptr) {
    length->SetNumber(size);
  } else {
    dictionary_->SetValue("Length", Store()->MakeNumeric(size));
  }
}

void TPDFStream::SetData(std::string data) {
  SetRawData(std::move(data));
  // The bytes are now unfiltered, so a /Filter left behind would make readers decode plain data.
  dictionary_->DeleteKey("Filter");
}

// The dictionary goes with the stream unless another container holds it too.
void TPDFStream::Unlink() {
  // Dropping the hold first lets the offer on the next line free the dictionary.
  Unhold(dictionary_);
  Store()->ReleaseObject(dictionary_);
}

}  // namespace ostrinel
