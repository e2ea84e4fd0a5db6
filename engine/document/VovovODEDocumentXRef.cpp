// The document's side of the cross-reference read: which entry wins when an
// object number is listed more than once, and which trailer is kept.
#include <algorithm>

#include "document/VovovODEDocument.h"
#include "document/VovovODEXRef.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEIntegerSet.h"

namespace ostrinel {
namespace {

// Slots of XRefEntries reserved at the start of a read; beyond them the
// array grows geometrically.
constexpr size_t kInitialXRefSlots = 1000;

}  // namespace

bool TPDFDocument::ReadXRef() {
  if (Trailer != nullptr) Trailer->ReleaseTree();
  Trailer = nullptr;
  XRefEntries.clear();
  XRefEntries.reserve(kInitialXRefSlots);
  XRefEntryCount = 0;
  bool read = false;
  {
    TPDFXRefReader reader(FileData);
    reader.OnEntry = [this](int32_t number, int64_t first, char type, int32_t second) {
      AddXRefEntry(number, first, type, second);
    };
    reader.OnTrailer = [this](const std::string& text) { SetTrailer(text); };
    reader.OnSection = [this](int64_t offset) { NoteXRefSection(offset); };
    reader.OnEntryCount = [this](int64_t count) { ReserveXRefEntries(count); };
    read = reader.ReadSection(reader.FindStartXRef());
  }
  // A chain that failed before any trailer leaves an empty one, so the
  // document never goes on without a trailer.
  if (Trailer == nullptr) Trailer = Structure->MakeDictionary();
  return read;
}

// Sections are read newest first, so the first entry met for a number is the
// one in force. A free entry registers its number and stores nothing: the
// object was deleted by that update, and an older section must not bring it
// back (a reference to it reads as null, as in every other reader).
void TPDFDocument::AddXRefEntry(int32_t objectNumber, int64_t first, char type, int32_t second) {
  if (objectNumber < 0 || objectNumber > kMaxObjectNumber) return;
  if (type != 'n' && type != 'c' && type != 'f') return;
  if (!RegisteredObjectNumbers->Include(static_cast<uint32_t>(objectNumber))) return;
  if (type == 'f') return;
  TPDFXRefEntry entry;
  if (type == 'n') {
    entry = TPDFXRefEntry::InFile(objectNumber, first, second);
  } else {
    // A stream number out of range names no object stream.
    const int32_t stream =
        first >= 0 && first <= kMaxObjectNumber ? static_cast<int32_t>(first) : -1;
    entry = TPDFXRefEntry::InStream(objectNumber, stream, second);
  }
  XRefEntries.push_back(entry);
  ++XRefEntryCount;
  FileData.PassedItem();
}

// A table of a million entries would otherwise grow the array through
// twenty sizes, each copied and each faulted in anew. Room grows at least
// geometrically, so that many small subsections still cost linear time, and
// never past one entry per possible object number.
void TPDFDocument::ReserveXRefEntries(int64_t count) {
  const auto limit = static_cast<size_t>(kMaxObjectNumber) + 1;
  const size_t wanted =
      std::min(XRefEntries.size() + static_cast<size_t>(std::max<int64_t>(count, 0)), limit);
  if (wanted <= XRefEntries.capacity()) return;
  XRefEntries.reserve(std::min(std::max(wanted, 2 * XRefEntries.capacity()), limit));
}

// The newest trailer is reported first, so only it is kept.
void TPDFDocument::SetTrailer(const std::string& text) {
  if (Trailer != nullptr) return;
  TPDFObject* parsed = Structure->ParseObject(text);
  auto* dict = PDFCast<TPDFDictionary>(parsed);
  if (dict == nullptr) {
    parsed->ReleaseTree();
    return;
  }
  for (const char* key : {"Prev", "Type", "W", "Index", "Length", "Filter"}) dict->DeleteKey(key);
  Trailer = dict;
}

void TPDFDocument::NoteXRefSection(int64_t offset) {
  if (offset >= 0) {
    XRefSectionOffsets.push_back(offset);
    return;
  }
  std::replace(XRefSectionOffsets.begin(), XRefSectionOffsets.end(), -offset, int64_t{0});
}

}  // namespace ostrinel
