/*
 * Creates, owns and frees the PDF objects of one store. The Make methods hand each new object to
 * Adopt, which appends it to objects_ and records its index in slot_; callers get plain pointers
 * while the store keeps ownership. ReleaseObject uses that index to find the object without a
 * search, and leaves an empty slot counted in holes_. Once enough slots are empty the list is
 * squeezed and the indexes rewritten, so a slot number must not be kept across a release.
 */
#include <utility>

#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

// Each name stands in square brackets; a text is common when "[text]" occurs.
constexpr const char* kCommonNames =
    "[MediaBox][Length][CropBox][Type][Subtype][Name][Pages][Page][Parent][Font][Contents]"
    "[BaseFont][PDF][Text][ImageB][ImageC][ImageI][Resources][ProcSet][ExtGState][Type1]"
    "[TrueType][WinAnsiEncoding][Filter][FlateDecode][Annot][URI][Goto][XYZ][rARI][VovovODE]";

constexpr int32_t kDefaultNumberPrecision = 4;
// Freed slots are squeezed out once they are this many and half the list, so
// that a release costs constant time on average while creation order is kept.
constexpr size_t kMinHolesToCompact = 1024;

}  // namespace

TPDFStructure::TPDFStructure() {
  Clear();
}

// unique_ptr frees every object in list order.
TPDFStructure::~TPDFStructure() = default;

// Invalidates every pointer the store has handed out. The shared key names point into objects_, so
// both are emptied together; shrink_to_fit is there because clear alone keeps the list's capacity.
void TPDFStructure::Clear() {
  numberPrecision_ = kDefaultNumberPrecision;
  sharedKeyNames_.clear();
  objects_.clear();
  objects_.shrink_to_fit();
  holes_ = 0;
}

void TPDFStructure::ReserveSlots(size_t count) {
  objects_.reserve(objects_.size() + count);
}

// The index is taken before push_back, when the list's size is still the position the object will
// get. If the list cannot grow, owned still frees the object.
template <class T>
T* TPDFStructure::Adopt(std::unique_ptr<T> owned) {
  T* obj = owned.get();
  obj->slot_ = objects_.size();
  objects_.push_back(std::move(owned));
  return obj;
}

TPDFNull* TPDFStructure::MakeNull() {
  return Adopt(std::unique_ptr<TPDFNull>(new TPDFNull(this)));
}

TPDFBoolean* TPDFStructure::MakeBoolean(bool value) {
  auto* obj = Adopt(std::unique_ptr<TPDFBoolean>(new TPDFBoolean(this)));
  obj->value_ = value;
  return obj;
}

TPDFNumeric* TPDFStructure::MakeNumeric(double value) {
  auto* obj = Adopt(std::unique_ptr<TPDFNumeric>(new TPDFNumeric(this)));
  obj->value_ = value;
  return obj;
}

TPDFName* TPDFStructure::MakeName(const std::string& text) {
  auto* obj = Adopt(std::unique_ptr<TPDFName>(new TPDFName(this)));
  obj->text_ = text;
  return obj;
}

TPDFString* TPDFStructure::MakeString(const std::string& bytes, bool hex) {
  auto* obj = Adopt(std::unique_ptr<TPDFString>(new TPDFString(this)));
  obj->bytes_ = bytes;
  obj->hex_ = hex;
  return obj;
}

TPDFIndRef* TPDFStructure::MakeIndRef(int32_t objectNumber, int32_t generation) {
  auto* obj = Adopt(std::unique_ptr<TPDFIndRef>(new TPDFIndRef(this)));
  obj->objectNumber_ = objectNumber;
  obj->generation_ = generation;
  return obj;
}

TPDFDictionary* TPDFStructure::MakeDictionary() {
  return Adopt(std::unique_ptr<TPDFDictionary>(new TPDFDictionary(this)));
}

TPDFArray* TPDFStructure::MakeArray() {
  return Adopt(std::unique_ptr<TPDFArray>(new TPDFArray(this)));
}

TPDFArray* TPDFStructure::MakeArrayOf(const std::vector<TPDFObject*>& items) {
  TPDFArray* array = MakeArray();
  array->Reserve(static_cast<int>(items.size()));
  for (TPDFObject* item : items) array->Add(item);
  return array;
}

TPDFArray* TPDFStructure::MakeNumberArray(const std::vector<int32_t>& numbers) {
  TPDFArray* array = MakeArray();
  array->Reserve(static_cast<int>(numbers.size()));
  for (int32_t number : numbers) array->Add(MakeNumeric(number));
  return array;
}

// The store owns the dictionary in a slot of its own, separate from the stream's.
TPDFStream* TPDFStructure::MakeStream(std::string data) {
  // The dictionary comes first in the list, as the stream makes it.
  TPDFDictionary* dictionary = MakeDictionary();
  auto* stream = Adopt(std::unique_ptr<TPDFStream>(new TPDFStream(this, dictionary)));
  stream->SetData(std::move(data));
  return stream;
}

TPDFName* TPDFStructure::MakeKeyName(const std::string& text) {
  bool common = IsCommonName(text);
  if (common) {
    auto found = sharedKeyNames_.find(text);
    // A caller may have renamed the shared name; then it no longer serves.
    if (found != sharedKeyNames_.end() && found->second->text_ == text) return found->second;
  }
  // After a rename, the new name replaces the old one in the map. Marking it as a key name makes
  // ReleaseObject refuse it, which keeps the shared pointer valid.
  TPDFName* name = MakeName(text);
  name->keyName_ = true;
  if (common) sharedKeyNames_[text] = name;
  return name;
}

TPDFName* TPDFStructure::FindName(const std::string& text) const {
  for (const auto& obj : objects_) {
    auto* name = PDFCast<TPDFName>(obj.get());
    if (name != nullptr && name->text_ == text) return name;
  }
  return nullptr;
}

// The brackets stop a partial match: "Media" is looked up as "[Media]", which does not occur,
// although "MediaBox" does.
bool TPDFStructure::IsCommonName(const std::string& text) {
  return std::string(kCommonNames).find("[" + text + "]") != std::string::npos;
}

// Reads obj's own fields, so obj must be neither null nor already freed.
bool TPDFStructure::Holds(const TPDFObject* obj) const {
  return obj->store_ == this && obj->slot_ < objects_.size() && objects_[obj->slot_].get() == obj;
}

// Does nothing for null, for an object of another store, for one that still has holders, and for
// key names, which may be shared.
void TPDFStructure::ReleaseObject(TPDFObject* obj) {
  if (obj == nullptr || !Holds(obj) || obj->holders_ > 0) return;
  auto* name = PDFCast<TPDFName>(obj);
  if (name != nullptr && name->keyName_) return;
  Free(obj);
}

void TPDFStructure::Free(TPDFObject* obj) {
  // Emptying the slot first means Holds already denies the object while Unlink runs. Compaction
  // comes last because it changes slot indexes.
  std::unique_ptr<TPDFObject> owned = std::move(objects_[obj->slot_]);
  ++holes_;
  owned->Unlink();
  owned.reset();
  CompactIfSparse();
}

void TPDFStructure::CompactIfSparse() {
  // Both conditions must be met: 1024 holes among 2048 slots compact at once, but among 3000 slots
  // compaction waits for 1500.
  if (holes_ < kMinHolesToCompact || holes_ * 2 < objects_.size()) return;
  size_t used = 0;
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i]) continue;
    objects_[i]->slot_ = used;
    // used never exceeds i, so an object only moves forward into a slot already vacated, and the
    // order stays.
    if (i != used) objects_[used] = std::move(objects_[i]);
    ++used;
  }
  objects_.resize(used);
  holes_ = 0;
}

}  // namespace ostrinel
