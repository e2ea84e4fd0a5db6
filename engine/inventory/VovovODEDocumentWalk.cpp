#include "inventory/VovovODEDocumentWalk.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "document/VovovODEObjectScan.h"
#include "document/VovovODEPageTree.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

// The indirect object numbered number, parsed and made plain; nil when the
// document has none.
TPDFObject* PlainIndirect(TPDFDocument& document, int32_t number) {
  TPDFIndObj* obj = document.FindIndObj(number);
  if (obj == nullptr) return nullptr;
  obj->Decrypt();
  return obj->GetObject();
}

int32_t EncryptObjectNumber(TPDFDocument& document) {
  auto* ref = PDFCast<TPDFIndRef>(document.Trailer->GetValue("Encrypt"));
  return ref != nullptr ? ref->GetObjectNumber() : 0;
}

// Containers entered in the tree of one indirect object at most. A parsed
// object is a tree, its size bounded by its text; the limit ends a walk
// should containers built in memory ever be shared into a cycle.
constexpr size_t kMaxContainersPerObject = size_t{1} << 22;

// Walks the tree of one indirect object: visits its dictionaries and notes
// the references it holds. A parsed object's direct containers belong to it
// alone, so no set of entered containers is kept (the walk runs over every
// object of the document for every kind, and such a set cost most of it).
class TObjectTreeWalk {
 public:
  TObjectTreeWalk(const std::function<void(const TPDFReachedDictionary&)>& visit,
                  std::vector<int32_t>& references)
      : visit_(visit), references_(references) {}

  // Dictionaries are visited depth first in entry order, and references
  // noted in entry order.
  // A root that is itself a reference is noted like any other.
  void Walk(TPDFObject* root, int32_t number, int32_t generation) {
    pending_.clear();
    Note(root);
    for (size_t entered = 0; !pending_.empty() && entered < kMaxContainersPerObject; ++entered) {
      TPDFObject* obj = pending_.back();
      pending_.pop_back();
      const size_t children = pending_.size();
      auto* stream = PDFCast<TPDFStream>(obj);
      auto* dict = stream != nullptr ? stream->GetDictionary() : PDFCast<TPDFDictionary>(obj);
      if (dict != nullptr) {
        visit_(TPDFReachedDictionary{dict, stream, number, generation});
        TPDFName* key = nullptr;
        TPDFObject* value = nullptr;
        for (int i = 0; dict->GetEntry(i, key, value); ++i) Note(value);
      } else if (auto* array = PDFCast<TPDFArray>(obj)) {
        for (int i = 0; i < array->Count(); ++i) Note(array->GetItem(i));
      }
      std::reverse(pending_.begin() + static_cast<std::ptrdiff_t>(children), pending_.end());
    }
  }

 private:
  // References go to the caller, containers onto the stack; other values
  // hold nothing to visit.
  void Note(TPDFObject* value) {
    if (value == nullptr) return;
    char kind = value->Kind();
    if (kind == TPDFIndRef::kKind) {
      references_.push_back(static_cast<TPDFIndRef*>(value)->GetObjectNumber());
    } else if (kind == TPDFDictionary::kKind || kind == TPDFArray::kKind ||
               kind == TPDFStream::kKind) {
      pending_.push_back(value);
    }
  }

  const std::function<void(const TPDFReachedDictionary&)>& visit_;
  std::vector<int32_t>& references_;
  std::vector<TPDFObject*> pending_;
};

void CollectTrailerReferences(TPDFDictionary* trailer, std::vector<int32_t>& references) {
  std::function<void(const TPDFReachedDictionary&)> ignore = [](const TPDFReachedDictionary&) {};
  TObjectTreeWalk walk(ignore, references);
  walk.Walk(trailer, 0, 0);
}

// The NameBits of every name in the parsed tree of root, as a key or a
// value, or'ed together: what its scan would give. All bits when the tree
// is too large to look through.
uint32_t TreeNameBits(TPDFObject* root) {
  uint64_t bits = 0;
  std::vector<TPDFObject*> pending{root};
  for (size_t entered = 0; !pending.empty(); ++entered) {
    if (entered == kMaxContainersPerObject) return ~uint32_t{0};
    TPDFObject* obj = pending.back();
    pending.pop_back();
    if (auto* stream = PDFCast<TPDFStream>(obj)) obj = stream->GetDictionary();
    if (auto* name = PDFCast<TPDFName>(obj)) {
      bits |= NameBits(name->GetName());
    } else if (auto* dict = PDFCast<TPDFDictionary>(obj)) {
      TPDFName* key = nullptr;
      TPDFObject* value = nullptr;
      for (int i = 0; dict->GetEntry(i, key, value); ++i) {
        bits |= NameBits(key->GetName());
        pending.push_back(value);
      }
    } else if (auto* array = PDFCast<TPDFArray>(obj)) {
      for (int i = 0; i < array->Count(); ++i) pending.push_back(array->GetItem(i));
    }
  }
  return static_cast<uint32_t>(bits);
}

// The names a finder reads, as NameBits, to rule objects out by their scan.
// It rules nothing out in an encrypted document: an object left unparsed is
// left encrypted, and the finders and the writer expect every object they
// meet made plain.
class TNameFilter {
 public:
  TNameFilter(TPDFDocument& document, std::span<const std::string_view> names) {
    if (document.GetEncryptionState() != 0) return;
    for (std::string_view name : names) bits_.push_back(NameBits(name));
  }

  bool Active() const { return !bits_.empty(); }
  // Active, and every name has bits of its own: an object whose bits hold
  // none of the names' bits holds none of the names.
  bool Tracked() const {
    return Active() && std::none_of(bits_.begin(), bits_.end(),
                                    [](uint64_t name) { return name == 0; });
  }

  // True when bits, the NameBits of a scan, may hold one of the names.
  bool MayHold(uint64_t bits) const {
    return std::any_of(bits_.begin(), bits_.end(),
                       [bits](uint64_t name) { return (bits & name) == name; });
  }

  // True when the object numbered number is unparsed and its scan shows
  // none of the names (and, given dictionary, that it is a dictionary).
  bool RulesOut(TPDFDocument& document, int32_t number, bool dictionary = false) const {
    if (!Active()) return false;
    auto scanned = document.ScanIndex.Scan(document, number);
    return scanned && !MayHold(scanned->NameBits) && (scanned->Dictionary || !dictionary);
  }

 private:
  std::vector<uint64_t> bits_;
};

constexpr std::string_view kAnnotsKey[] = {"Annots"};

// The walk behind VisitReachableDictionaries. Given names, an object that
// is not parsed yet is scanned first; when neither it nor the objects it
// refers to directly may hold any of the names, its references are followed
// from the scan and the object is left unparsed: no dictionary in it can
// interest a finder that looks only for those names (a finder reads a key
// of the dictionary it is given, or a value one reference away, as an
// indirect /Filter). Objects are entered in the same order either way.
// With a walk memo, the first walk for names learns that order once, and
// every walk for names goes down it instead of following references.
class TReachableWalk {
 public:
  TReachableWalk(TPDFDocument& document, std::span<const std::string_view> names)
      : document_(document), filter_(document, names) {}

  void Run(const std::function<void(const TPDFReachedDictionary&)>& visit);

 private:
  using TFollow = std::function<bool(int32_t number)>;
  // Enters every object reachable from the trailer, in reference order.
  // follow is asked first, and returns true when it pushed the object's
  // references itself; otherwise the object is parsed and walked.
  void Traverse(const std::function<void(const TPDFReachedDictionary&)>& visit,
                const TFollow& follow);
  // Parses the object numbered number, visits its dictionaries and pushes
  // its references.
  void Enter(int32_t number, TObjectTreeWalk& walk);
  void LearnOrder(TPDFWalkMemo& memo);
  void RunOverOrder(const TPDFWalkMemo& memo,
                    const std::function<void(const TPDFReachedDictionary&)>& visit);
  // The scan of the object numbered number when the object can be passed
  // by: scanned, and neither it nor an object it refers to may hold one of
  // the names; nullopt otherwise.
  std::optional<TPDFScanIndex::TScanned> PassingScan(int32_t number);
  // True when the references of the object numbered number were followed
  // from its scan.
  bool FollowScanned(int32_t number);
  bool MayHoldName(int32_t number);
  // The NameBits of the object numbered number, from its scan or, parsed,
  // from its tree; 0 for a number the document does not have.
  uint32_t ReferentBits(int32_t number);

  TPDFDocument& document_;
  TNameFilter filter_;
  int32_t highest_ = 0;
  std::vector<bool> entered_;
  std::vector<int32_t> pending_;
  // By object number: 0 not asked yet, 1 holds none of the names, 2 may.
  std::vector<uint8_t> mayHold_;
  // ReferentBits of the objects that have no scan.
  std::unordered_map<int32_t, uint32_t> parsedBits_;
};

void TReachableWalk::Run(const std::function<void(const TPDFReachedDictionary&)>& visit) {
  // IndObjPositions runs up to the highest object number listed.
  highest_ = static_cast<int32_t>(std::max<size_t>(document_.IndObjPositions.size(), 1) - 1);
  TPDFWalkMemo* memo = document_.WalkMemo.get();
  if (memo == nullptr || !filter_.Tracked()) {
    Traverse(visit, [this](int32_t number) { return FollowScanned(number); });
    return;
  }
  if (!memo->OrderKnown) LearnOrder(*memo);
  RunOverOrder(*memo, visit);
}

void TReachableWalk::Traverse(const std::function<void(const TPDFReachedDictionary&)>& visit,
                              const TFollow& follow) {
  CollectTrailerReferences(document_.Trailer, pending_);
  std::reverse(pending_.begin(), pending_.end());
  entered_.assign(static_cast<size_t>(highest_) + 1, false);
  entered_[0] = true;
  if (int32_t encrypt = EncryptObjectNumber(document_); encrypt > 0 && encrypt <= highest_) {
    entered_[static_cast<size_t>(encrypt)] = true;
  }
  TObjectTreeWalk walk(visit, pending_);
  while (!pending_.empty()) {
    int32_t number = pending_.back();
    pending_.pop_back();
    if (number <= 0 || number > highest_ || entered_[static_cast<size_t>(number)]) continue;
    entered_[static_cast<size_t>(number)] = true;
    // A scan counts its own read of the file; a parse below reads it too.
    if (!follow(number)) Enter(number, walk);
  }
}

void TReachableWalk::Enter(int32_t number, TObjectTreeWalk& walk) {
  document_.FileData.PassedItem();
  TPDFIndObj* obj = document_.FindIndObj(number);
  if (obj == nullptr) return;
  if (TPDFObject* parsed = PlainIndirect(document_, number)) {
    // Reversed, so that the stack gives the objects in reference order.
    const size_t noted = pending_.size();
    walk.Walk(parsed, number, obj->Generation);
    std::reverse(pending_.begin() + static_cast<std::ptrdiff_t>(noted), pending_.end());
  }
}

// A walk that follows every scan and parses only the objects without one,
// as every walk for names would parse them.
void TReachableWalk::LearnOrder(TPDFWalkMemo& memo) {
  const std::function<void(const TPDFReachedDictionary&)> ignore =
      [](const TPDFReachedDictionary&) {};
  Traverse(ignore, [this, &memo](int32_t number) {
    auto scanned = document_.ScanIndex.Scan(document_, number);
    if (!scanned) {
      memo.ReachableOrder.push_back({number, ~uint32_t{0}});
      return false;
    }
    auto bits = static_cast<uint32_t>(scanned->NameBits);
    // Fetched anew each time: a referent's scan may move what the index keeps.
    for (uint32_t i = 0; i < scanned->Count; ++i) {
      bits |= ReferentBits(document_.ScanIndex.References(*scanned)[i]);
    }
    if (bits != 0) memo.ReachableOrder.push_back({number, bits});
    std::span<const int32_t> references = document_.ScanIndex.References(*scanned);
    pending_.insert(pending_.end(), references.rbegin(), references.rend());
    return true;
  });
  memo.OrderKnown = true;
}

// The objects are those the walk above enters, in its order; each is
// entered just as it would enter it, and what it refers to is already in
// the order.
void TReachableWalk::RunOverOrder(const TPDFWalkMemo& memo,
                                  const std::function<void(const TPDFReachedDictionary&)>& visit) {
  TObjectTreeWalk walk(visit, pending_);
  for (const TPDFWalkMemo::TReachedObject& reached : memo.ReachableOrder) {
    if (!filter_.MayHold(reached.NameBits) || PassingScan(reached.ObjectNumber)) continue;
    Enter(reached.ObjectNumber, walk);
    pending_.clear();
  }
}

std::optional<TPDFScanIndex::TScanned> TReachableWalk::PassingScan(int32_t number) {
  if (!filter_.Active()) return std::nullopt;
  auto scanned = document_.ScanIndex.Scan(document_, number);
  if (!scanned || filter_.MayHold(scanned->NameBits)) return std::nullopt;
  // The references are fetched anew each time: the look at a referent may
  // scan it, and the index then moves what it keeps.
  for (uint32_t i = 0; i < scanned->Count; ++i) {
    if (MayHoldName(document_.ScanIndex.References(*scanned)[i])) return std::nullopt;
  }
  return scanned;
}

bool TReachableWalk::FollowScanned(int32_t number) {
  const auto scanned = PassingScan(number);
  if (!scanned) return false;
  std::span<const int32_t> references = document_.ScanIndex.References(*scanned);
  pending_.insert(pending_.end(), references.rbegin(), references.rend());
  return true;
}

// Reached only once the object holding the reference may not hold a name,
// so every name has bits of its own (TNameFilter::MayHold holds for any
// bits when one has none).
bool TReachableWalk::MayHoldName(int32_t number) {
  if (number <= 0 || number > highest_) return false;
  if (mayHold_.empty()) mayHold_.assign(static_cast<size_t>(highest_) + 1, 0);
  uint8_t& known = mayHold_[static_cast<size_t>(number)];
  if (known == 0) known = filter_.MayHold(ReferentBits(number)) ? 2 : 1;
  return known == 2;
}

uint32_t TReachableWalk::ReferentBits(int32_t number) {
  if (number <= 0 || number > highest_) return 0;
  if (auto scanned = document_.ScanIndex.Scan(document_, number)) {
    return static_cast<uint32_t>(scanned->NameBits);
  }
  // A parsed referent (a page tree node, say) is often referred to by
  // thousands of objects: its tree is looked through once.
  auto [known, added] = parsedBits_.try_emplace(number, 0);
  if (added) {
    TPDFIndObj* obj = document_.FindIndObj(number);
    known->second = obj != nullptr ? TreeNameBits(obj->GetObject()) : 0;
  }
  return known->second;
}

}  // namespace

void VisitReachableDictionaries(TPDFDocument& document,
                                const std::function<void(const TPDFReachedDictionary&)>& visit) {
  VisitReachableDictionaries(document, {}, visit);
}

void VisitReachableDictionaries(TPDFDocument& document, std::span<const std::string_view> names,
                                const std::function<void(const TPDFReachedDictionary&)>& visit) {
  TReachableWalk(document, names).Run(visit);
}

// The keys that make a page tree node of a dictionary, or mark one as no page.
constexpr std::string_view kNodeNames[] = {"Kids", "Pages"};

namespace {

std::vector<TPDFPageEntry> ReadPageEntries(TPDFDocument& document) {
  std::vector<TPDFPageEntry> pages;
  const TNameFilter nodeNames(document, kNodeNames);
  std::unordered_set<const TPDFDictionary*> entered;
  // By object number; a file of a million pages lists each once.
  std::vector<bool> listed(document.IndObjPositions.size(), false);
  auto firstListing = [&listed](int32_t number) {
    const auto at = static_cast<size_t>(number);
    // No object bears a number outside the range, so none is listed.
    if (number < 0 || at > static_cast<size_t>(kMaxObjectNumber)) return false;
    if (at >= listed.size()) listed.resize(at + 1, false);
    if (listed[at]) return false;
    listed[at] = true;
    return true;
  };
  // (node, depth), the next node to enter at the back.
  std::vector<std::pair<TPDFObject*, int>> pending{{document.GetRoot()->GetValue("Pages"), 0}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    int32_t number = 0;
    if (auto* ref = PDFCast<TPDFIndRef>(node)) {
      number = ref->GetObjectNumber();
      // A dictionary without /Kids that is no /Pages node is a page; its
      // scan tells so without parsing it.
      if (depth <= kMaxPageTreeDepth && nodeNames.RulesOut(document, number, true)) {
        if (firstListing(number)) pages.push_back({number, nullptr});
        continue;
      }
      document.FileData.PassedItem();
      node = PlainIndirect(document, number);
    }
    auto* dict = PDFCast<TPDFDictionary>(node);
    if (dict == nullptr || depth > kMaxPageTreeDepth || !entered.insert(dict).second) continue;
    auto* kids = PDFCast<TPDFArray>(dict->GetValue("Kids", true));
    // Some writers leave out /Type; a node without /Kids is a page then.
    if (kids == nullptr || dict->GetTypeName() == "Page") {
      if (dict->GetTypeName() != "Pages" && (number == 0 || firstListing(number))) {
        pages.push_back({number, dict});
      }
      continue;
    }
    for (int i = kids->Count() - 1; i >= 0; --i) pending.emplace_back(kids->GetItem(i), depth + 1);
  }
  return pages;
}

}  // namespace

std::vector<TPDFPageEntry> ListPageEntries(TPDFDocument& document) {
  TPDFWalkMemo* memo = document.WalkMemo.get();
  if (memo == nullptr) return ReadPageEntries(document);
  if (!memo->PagesKnown) {
    memo->Pages = ReadPageEntries(document);
    memo->PagesKnown = true;
  }
  return memo->Pages;
}

TPDFDictionary* PageDictionary(TPDFDocument& document, const TPDFPageEntry& page) {
  if (page.Dictionary != nullptr) return page.Dictionary;
  return PDFCast<TPDFDictionary>(PlainIndirect(document, page.ObjectNumber));
}

std::vector<TPDFDictionary*> ListPages(TPDFDocument& document) {
  std::vector<TPDFDictionary*> pages;
  for (const TPDFPageEntry& entry : ListPageEntries(document)) {
    if (TPDFDictionary* page = PageDictionary(document, entry)) pages.push_back(page);
  }
  return pages;
}

void VisitPages(TPDFDocument& document, std::span<const std::string_view> keys,
                const std::function<void(TPDFDictionary* page, int number)>& visit) {
  const TNameFilter filter(document, keys);
  std::vector<TPDFPageEntry> pages = ListPageEntries(document);
  for (size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].Dictionary == nullptr && filter.RulesOut(document, pages[i].ObjectNumber)) {
      continue;
    }
    if (TPDFDictionary* page = PageDictionary(document, pages[i])) {
      visit(page, static_cast<int>(i) + 1);
    }
  }
}

TPDFPlaces::TPDFPlaces(TPDFDocument& document) : document_(document), catalog_(document.GetRoot()) {
  std::vector<TPDFPageEntry> pages = ListPageEntries(document);
  for (size_t i = 0; i < pages.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (pages[i].ObjectNumber > 0) {
      pageObjects_.emplace(pages[i].ObjectNumber, number);
    } else {
      pagesInPlace_.emplace(pages[i].Dictionary, number);
    }
  }
}

std::string TPDFPlaces::Of(const TPDFReachedDictionary& reached) const {
  if (reached.Dictionary == catalog_) return "catalog";
  if (int page = PageNumber(reached); page > 0) return "page " + std::to_string(page);
  return ObjectPlace(reached.ObjectNumber, reached.Generation);
}

std::vector<std::string> PlacesOf(TPDFDocument& document,
                                  const std::vector<TPDFReachedDictionary>& reached) {
  std::vector<std::string> places;
  if (reached.empty()) return places;
  TPDFPlaces named(document);
  places.reserve(reached.size());
  for (const TPDFReachedDictionary& one : reached) places.push_back(named.Of(one));
  return places;
}

// A page held by an indirect object is that object's dictionary itself, not
// one written inside it.
int TPDFPlaces::PageNumber(const TPDFReachedDictionary& reached) const {
  if (auto found = pagesInPlace_.find(reached.Dictionary); found != pagesInPlace_.end()) {
    return found->second;
  }
  auto found = pageObjects_.find(reached.ObjectNumber);
  if (found == pageObjects_.end() || reached.Stream != nullptr) return 0;
  TPDFIndObj* obj = document_.FindIndObj(reached.ObjectNumber);
  bool itself = obj != nullptr && obj->Parsed && obj->Object == reached.Dictionary;
  return itself ? found->second : 0;
}

std::string TPDFPageAnnotation::Place() const {
  std::string page = "page " + std::to_string(PageNumber);
  return ObjectNumber > 0 ? page + ", " + ObjectPlace(ObjectNumber, Generation) : page;
}

void VisitPageAnnotations(TPDFDocument& document,
                          const std::function<void(const TPDFPageAnnotation&)>& visit) {
  VisitPageAnnotations(document, {}, visit);
}

void VisitPageAnnotations(TPDFDocument& document, std::span<const std::string_view> keys,
                          const std::function<void(const TPDFPageAnnotation&)>& visit) {
  const TNameFilter filter(document, keys);
  VisitPages(document, kAnnotsKey, [&](TPDFDictionary* page, int pageNumber) {
    TPDFObject* annots = page->GetValue("Annots");
    if (auto* ref = PDFCast<TPDFIndRef>(annots))
      annots = PlainIndirect(document, ref->GetObjectNumber());
    auto* array = PDFCast<TPDFArray>(annots);
    for (int k = 0; array != nullptr && k < array->Count(); ++k) {
      TPDFPageAnnotation annotation;
      annotation.PageNumber = pageNumber;
      TPDFObject* item = array->GetItem(k);
      if (auto* ref = PDFCast<TPDFIndRef>(item)) {
        annotation.ObjectNumber = ref->GetObjectNumber();
        annotation.Generation = ref->GetGeneration();
        if (filter.RulesOut(document, annotation.ObjectNumber)) continue;
        item = PlainIndirect(document, annotation.ObjectNumber);
      }
      annotation.Annotation = PDFCast<TPDFDictionary>(item);
      if (annotation.Annotation != nullptr) visit(annotation);
    }
  });
}

std::string ObjectPlace(int32_t objectNumber, int32_t generation) {
  return "object " + std::to_string(objectNumber) + " " + std::to_string(generation);
}

}  // namespace ostrinel
