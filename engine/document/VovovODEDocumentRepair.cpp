// The repair of files whose cross-reference data cannot be used: entries a
// few bytes off their object are moved onto it, and when the data cannot be
// used at all the object list is rebuilt from the object headers of the
// whole file, as other readers do. The scan itself is in
// VovovODEObjectHeaderScan.cpp.
#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "document/VovovODEObjectHeaderScan.h"
#include "document/VovovODEObjectStreamTable.h"
#include "filters/VovovODEDecodeLimit.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEFileWindow.h"
#include "support/VovovODEIntegerSet.h"

namespace ostrinel {
namespace {

// A dictionary's type stands within this many bytes after its object header;
// looking no further keeps the search for trailers, object streams and the
// catalog linear in the file size.
constexpr size_t kTypeProbeBytes = 1024;
// A trailer dictionary fits in this many bytes after "trailer", a
// cross-reference stream's dictionary in this many after its header.
constexpr size_t kTrailerProbeBytes = 4096;
constexpr size_t kXRefStreamProbeBytes = 20480;

// The bytes from object i's header on, at most limit of them and never past
// the next header found.
std::string_view ObjectWindow(std::string_view data, const TPDFObjectHeaderScan& scan, size_t i,
                              size_t limit) {
  const auto at = static_cast<size_t>(scan.Objects[i].Offset);
  size_t end = i + 1 < scan.Objects.size() ? static_cast<size_t>(scan.Objects[i + 1].Offset)
                                           : data.size();
  end = std::min({end, data.size(), at + limit});
  return data.substr(at, end - at);
}

// The first object of window after its "obj" keyword, in store; nil when it
// is no dictionary.
TPDFDictionary* DictionaryAfterObj(TPDFStructure& store, std::string_view window) {
  const size_t obj = window.find("obj");
  if (obj == std::string_view::npos) return nullptr;
  return PDFCast<TPDFDictionary>(store.ParseObject(std::string(window.substr(obj + 3))));
}

struct TTrailerCandidate {
  int64_t Offset = 0;
  bool IsStream = false;  // a cross-reference stream object, else a "trailer"
  size_t Index = 0;       // the object's index in the scan, for a stream
};

// Trailers and cross-reference streams, the last in the file first.
std::vector<TTrailerCandidate> TrailerCandidates(std::string_view data,
                                                 const TPDFObjectHeaderScan& scan) {
  std::vector<TTrailerCandidate> candidates;
  for (int64_t offset : scan.TrailerOffsets) candidates.push_back({offset, false, 0});
  for (size_t i = 0; i < scan.Objects.size(); ++i) {
    if (HasNameToken(ObjectWindow(data, scan, i, kTypeProbeBytes), "XRef")) {
      candidates.push_back({scan.Objects[i].Offset, true, i});
    }
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const auto& a, const auto& b) { return a.Offset > b.Offset; });
  return candidates;
}

// The dictionary of a candidate in store, or nil.
TPDFDictionary* CandidateDictionary(TPDFStructure& store, std::string_view data,
                                    const TPDFObjectHeaderScan& scan,
                                    const TTrailerCandidate& candidate) {
  if (candidate.IsStream) {
    auto* dict =
        DictionaryAfterObj(store, ObjectWindow(data, scan, candidate.Index, kXRefStreamProbeBytes));
    return dict != nullptr && dict->GetTypeName() == "XRef" ? dict : nullptr;
  }
  const auto at = static_cast<size_t>(candidate.Offset) + std::string_view("trailer").size();
  std::string_view rest = data.substr(std::min(at, data.size()), kTrailerProbeBytes);
  return PDFCast<TPDFDictionary>(store.ParseObject(std::string(rest)));
}

// The start of the cross-reference section nearest to offset, at most
// kEntrySlackBytes away: an "xref" keyword or the header of a stream object;
// offset itself when there is none. A file whose entries are off is off in
// its startxref too, and a section offset ends the text of the object before.
int64_t NearestSectionStart(std::string_view data, int64_t offset) {
  const auto at = static_cast<size_t>(std::clamp<int64_t>(offset, 0, static_cast<int64_t>(data.size())));
  const size_t from = at > kEntrySlackBytes ? at - kEntrySlackBytes : 0;
  const std::string_view window = data.substr(from, at + kEntrySlackBytes - from);
  const TPDFObjectHeaderScan scan = ScanObjectHeaders(window, kMaxObjectNumber);
  std::vector<int64_t> starts = scan.XRefOffsets;
  for (const TPDFFoundObject& found : scan.Objects) starts.push_back(found.Offset);
  int64_t best = offset;
  int64_t bestDistance = static_cast<int64_t>(kEntrySlackBytes) + 1;
  for (int64_t start : starts) {
    const int64_t distance = std::abs(static_cast<int64_t>(from) + start - offset);
    if (distance < bestDistance) {
      best = static_cast<int64_t>(from) + start;
      bestDistance = distance;
    }
  }
  return best;
}

// The bytes around an object header that ObjectHeaderAt reads: it reads at
// most 67 bytes from the entry's offset on and looks back at most 21 bytes
// before it (digits and "endstream" before a header it does not own).
constexpr size_t kHeaderBytesBefore = 64;
constexpr size_t kHeaderBytesAfter = 128;
// Entries whose offsets go back this rarely are in file order: a window
// refilled at each step back reads the file about once.
constexpr size_t kEntriesPerStepBack = 64;

// The window that reads the headers of entries from data:
// - objects lying densely and listed mostly in ascending order: blocks, as a
//   pass over every page of the map would fault them all in anyway;
// - objects lying densely in any other order: the map, where a jump back
//   mostly finds its page mapped already;
// - objects lying far apart: each header alone, where one read call costs
//   less than a fault of the map.
TVovovODEFileWindow HeaderWindow(const TPDFXRefEntries& entries, const TVovovODEFileData& data) {
  size_t placed = 0;
  size_t stepsBack = 0;
  int64_t last = 0;
  for (const TPDFXRefEntry& entry : entries) {
    if (!entry.InUse() || entry.Compressed() || entry.Offset() <= 0) continue;
    ++placed;
    if (entry.Offset() < last) ++stepsBack;
    last = entry.Offset();
  }
  if (!TVovovODEFileWindow::HoldsDenseItems(data.size(), placed)) {
    return TVovovODEFileWindow(data, true, kHeaderBytesBefore + kHeaderBytesAfter);
  }
  return TVovovODEFileWindow(data, stepsBack * kEntriesPerStepBack <= placed);
}

// ObjectHeaderAt for the object numbered number at offset, read through
// window.
bool HeaderAt(TVovovODEFileWindow& window, size_t offset, int32_t number, int32_t generation) {
  const size_t begin = offset > kHeaderBytesBefore ? offset - kHeaderBytesBefore : 0;
  const std::string_view bytes = window.Range(begin, offset + kHeaderBytesAfter);
  return ObjectHeaderAt(bytes, offset - begin, number, generation);
}

}  // namespace

bool TPDFDocument::RelocateXRefEntries(int* moved) {
  const std::string_view data(FileData);
  TVovovODEFileWindow window = HeaderWindow(XRefEntries, FileData);
  for (TPDFXRefEntry& entry : XRefEntries) {
    // Only reads of the map bring its pages in.
    if (!window.Reads()) FileData.PassedItem();
    // An offset of 0 names no object; such entries read as null, as before.
    if (!entry.InUse() || entry.Compressed() || entry.Offset() <= 0) continue;
    const auto offset = static_cast<uint64_t>(entry.Offset());
    if (offset < data.size() &&
        HeaderAt(window, static_cast<size_t>(offset), entry.ObjectNumber(), entry.Generation())) {
      continue;
    }
    if (offset >= data.size() + kEntrySlackBytes) return false;
    // The search reads the map.
    if (window.Reads()) FileData.PassedItem();
    const int64_t near =
        FindObjectHeaderNear(data, static_cast<size_t>(std::min<uint64_t>(offset, data.size())),
                             entry.ObjectNumber(), entry.Generation(), kEntrySlackBytes);
    if (near < 0) return false;
    entry.MoveTo(near);
    ++*moved;
  }
  if (*moved > 0) {
    for (int64_t& section : XRefSectionOffsets) {
      if (section > 0) section = NearestSectionStart(data, section);
    }
  }
  return true;
}

bool TPDFDocument::ChecksHeadersInFileOrder() const {
  size_t placed = 0;
  for (const TPDFXRefEntry& entry : XRefEntries) {
    if (!entry.InUse() || entry.Compressed() || entry.Offset() <= 0) continue;
    if (entry.Generation() < 0) return false;
    ++placed;
  }
  return TVovovODEFileWindow::HoldsDenseItems(FileData.size(), placed);
}

bool TPDFDocument::CheckHeadersInFileOrder() {
  const size_t size = FileData.size();
  TVovovODEFileWindow window(FileData);
  TPDFIndObj scratch;
  for (size_t i = 0; i < IndObjs.size(); ++i) {
    const TPDFIndObj& obj = IndObjs.Peek(i, scratch);
    if (obj.InObjectStream || obj.TextOffset <= 0) continue;
    const auto offset = static_cast<uint64_t>(obj.TextOffset);
    if (offset >= size ||
        !HeaderAt(window, static_cast<size_t>(offset), obj.ObjectNumber, obj.Generation)) {
      return false;
    }
    if (ScanObjectsOnLoad) ScanIndex.ScanInPass(*this, obj, window);
  }
  return true;
}

// Numbers are registered last definition first, so the first registration
// (the one that wins, as for sections read newest first) is the last in the
// file.
bool TPDFDocument::RebuildXRef() {
  const std::string_view data(FileData);
  const TPDFObjectHeaderScan scan = ScanObjectHeaders(data, kMaxObjectNumber);
  if (scan.Objects.empty()) return false;
  RegisteredObjectNumbers->Clear();
  XRefEntries.clear();
  XRefEntryCount = 0;
  for (auto it = scan.Objects.rbegin(); it != scan.Objects.rend(); ++it) {
    AddXRefEntry(it->ObjectNumber, it->Offset, 'n', it->Generation);
  }
  XRefSectionOffsets = scan.TrailerOffsets;
  XRefSectionOffsets.insert(XRefSectionOffsets.end(), scan.XRefOffsets.begin(),
                            scan.XRefOffsets.end());
  TakeRepairedTrailer(scan);
  // The list takes the entries; the objects of object streams are added to
  // a copy and the list built again.
  TPDFXRefEntries gathered = XRefEntries;
  BuildIndObjList();
  OfferPasswords();
  XRefEntries = std::move(gathered);
  if (AddRepairedObjectStreams(scan)) {
    BuildIndObjList();
    OfferPasswords();
  }
  XRefEntries = TPDFXRefEntries();
  if (PDFCast<TPDFDictionary>(Trailer->GetValue("Root", true)) == nullptr) FindCatalog(scan);
  return true;
}

// The last dictionary that names a /Root wins; without any, the last one at
// all still gives /Encrypt and /ID.
void TPDFDocument::TakeRepairedTrailer(const TPDFObjectHeaderScan& scan) {
  const std::string_view data(FileData);
  if (Trailer != nullptr) Trailer->ReleaseTree();
  Trailer = nullptr;
  std::string fallback;
  for (const TTrailerCandidate& candidate : TrailerCandidates(data, scan)) {
    TPDFStructure store;
    TPDFDictionary* dict = CandidateDictionary(store, data, scan, candidate);
    if (dict == nullptr) continue;
    if (dict->GetValue("Root") != nullptr) {
      SetTrailer(dict->Serialize());
      break;
    }
    if (fallback.empty()) fallback = dict->Serialize();
  }
  if (Trailer == nullptr && !fallback.empty()) SetTrailer(fallback);
  if (Trailer == nullptr) Trailer = Structure->MakeDictionary();
}

// Object streams are read last in the file first, so that of two streams
// that hold the same number the later one wins; a number defined as a
// top-level object is registered already and keeps that definition.
bool TPDFDocument::AddRepairedObjectStreams(const TPDFObjectHeaderScan& scan) {
  const std::string_view data(FileData);
  const int32_t before = XRefEntryCount;
  for (size_t i = scan.Objects.size(); i-- > 0;) {
    const TPDFFoundObject& found = scan.Objects[i];
    if (!HasNameToken(ObjectWindow(data, scan, i, kTypeProbeBytes), "ObjStm")) continue;
    TPDFIndObj* holder = FindIndObj(found.ObjectNumber);
    if (holder == nullptr || holder->InObjectStream || holder->TextOffset != found.Offset) continue;
    auto* stream = PDFCast<TPDFStream>(holder->GetObject());
    if (stream == nullptr || stream->GetDictionary()->GetTypeName() != "ObjStm") continue;
    holder->Decrypt();
    const int32_t first = stream->GetDictionary()->GetIntegerEntry("First", 0);
    const int32_t count = stream->GetDictionary()->GetIntegerEntry("N", 0);
    if (first <= 0 || count <= 0) continue;
    const std::vector<int64_t> table =
        ReadStreamOffsetTable(*stream, first, ObjectStreamDecodeLimit(DecodeBudget));
    for (int32_t k = 0; k < count && 2 * static_cast<size_t>(k) < table.size(); ++k) {
      const int64_t number = table[2 * static_cast<size_t>(k)];
      if (number >= 0 && number <= kMaxObjectNumber) {
        AddXRefEntry(static_cast<int32_t>(number), found.ObjectNumber, 'c', k);
      }
    }
  }
  return XRefEntryCount != before;
}

// The last top-level dictionary of /Type /Catalog, else the first one found
// in an object stream.
void TPDFDocument::FindCatalog(const TPDFObjectHeaderScan& scan) {
  const std::string_view data(FileData);
  auto isCatalog = [](TPDFIndObj* obj) {
    auto* dict = obj != nullptr ? PDFCast<TPDFDictionary>(obj->GetObject()) : nullptr;
    return dict != nullptr && dict->GetTypeName() == "Catalog";
  };
  TPDFIndObj* catalog = nullptr;
  for (size_t i = scan.Objects.size(); i-- > 0 && catalog == nullptr;) {
    if (!HasNameToken(ObjectWindow(data, scan, i, kTypeProbeBytes), "Catalog")) continue;
    TPDFIndObj* obj = FindIndObj(scan.Objects[i].ObjectNumber);
    if (obj != nullptr && obj->TextOffset == scan.Objects[i].Offset && isCatalog(obj)) catalog = obj;
  }
  for (size_t i = 0; i < IndObjs.size() && catalog == nullptr; ++i) {
    if (IndObjs[i]->InObjectStream && isCatalog(IndObjs[i])) catalog = IndObjs[i];
  }
  if (catalog == nullptr) return;
  Trailer->SetValue("Root", Structure->MakeIndRef(catalog->ObjectNumber, catalog->Generation));
}

}  // namespace ostrinel
