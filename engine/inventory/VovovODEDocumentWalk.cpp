#include "inventory/VovovODEDocumentWalk.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>
#include <vector>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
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
  void Walk(TPDFObject* root, int32_t number, int32_t generation) {
    pending_.assign(1, root);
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

}  // namespace

void VisitReachableDictionaries(TPDFDocument& document,
                                const std::function<void(const TPDFReachedDictionary&)>& visit) {
  std::vector<int32_t> pending;
  CollectTrailerReferences(document.Trailer, pending);
  std::reverse(pending.begin(), pending.end());
  // IndObjPositions runs up to the highest object number listed.
  const auto highest =
      static_cast<int32_t>(std::max<size_t>(document.IndObjPositions.size(), 1) - 1);
  std::vector<bool> entered(static_cast<size_t>(highest) + 1, false);
  entered[0] = true;
  if (int32_t encrypt = EncryptObjectNumber(document); encrypt > 0 && encrypt <= highest) {
    entered[static_cast<size_t>(encrypt)] = true;
  }
  TObjectTreeWalk walk(visit, pending);
  while (!pending.empty()) {
    int32_t number = pending.back();
    pending.pop_back();
    if (number <= 0 || number > highest || entered[static_cast<size_t>(number)]) continue;
    entered[static_cast<size_t>(number)] = true;
    document.FileData.PassedItem();
    if (TPDFObject* obj = PlainIndirect(document, number)) {
      // Reversed, so that the stack gives the objects in reference order.
      const size_t noted = pending.size();
      walk.Walk(obj, number, document.FindIndObj(number)->Generation);
      std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(noted), pending.end());
    }
  }
}

std::vector<TPDFDictionary*> ListPages(TPDFDocument& document) {
  std::vector<TPDFDictionary*> pages;
  std::unordered_set<const TPDFDictionary*> entered;
  // (node, depth), the next node to enter at the back.
  std::vector<std::pair<TPDFObject*, int>> pending{{document.GetRoot()->GetValue("Pages"), 0}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (auto* ref = PDFCast<TPDFIndRef>(node))
      node = PlainIndirect(document, ref->GetObjectNumber());
    auto* dict = PDFCast<TPDFDictionary>(node);
    if (dict == nullptr || depth > kMaxPageTreeDepth || !entered.insert(dict).second) continue;
    auto* kids = PDFCast<TPDFArray>(dict->GetValue("Kids", true));
    // Some writers leave out /Type; a node without /Kids is a page then.
    if (kids == nullptr || dict->GetTypeName() == "Page") {
      if (dict->GetTypeName() != "Pages") pages.push_back(dict);
      continue;
    }
    for (int i = kids->Count() - 1; i >= 0; --i) pending.emplace_back(kids->GetItem(i), depth + 1);
  }
  return pages;
}

TPDFPlaces::TPDFPlaces(TPDFDocument& document) : catalog_(document.GetRoot()) {
  std::vector<TPDFDictionary*> pages = ListPages(document);
  for (size_t i = 0; i < pages.size(); ++i) {
    pageNumbers_.emplace(pages[i], static_cast<int>(i) + 1);
  }
}

std::string TPDFPlaces::Of(const TPDFReachedDictionary& reached) const {
  if (reached.Dictionary == catalog_) return "catalog";
  if (int page = PageNumber(reached.Dictionary); page > 0) return "page " + std::to_string(page);
  return ObjectPlace(reached.ObjectNumber, reached.Generation);
}

int TPDFPlaces::PageNumber(const TPDFDictionary* page) const {
  auto found = pageNumbers_.find(page);
  return found != pageNumbers_.end() ? found->second : 0;
}

std::string TPDFPageAnnotation::Place() const {
  std::string page = "page " + std::to_string(PageNumber);
  return ObjectNumber > 0 ? page + ", " + ObjectPlace(ObjectNumber, Generation) : page;
}

void VisitPageAnnotations(TPDFDocument& document,
                          const std::function<void(const TPDFPageAnnotation&)>& visit) {
  std::vector<TPDFDictionary*> pages = ListPages(document);
  for (size_t i = 0; i < pages.size(); ++i) {
    TPDFObject* annots = pages[i]->GetValue("Annots");
    if (auto* ref = PDFCast<TPDFIndRef>(annots))
      annots = PlainIndirect(document, ref->GetObjectNumber());
    auto* array = PDFCast<TPDFArray>(annots);
    for (int k = 0; array != nullptr && k < array->Count(); ++k) {
      TPDFPageAnnotation annotation;
      annotation.PageNumber = static_cast<int>(i) + 1;
      TPDFObject* item = array->GetItem(k);
      if (auto* ref = PDFCast<TPDFIndRef>(item)) {
        annotation.ObjectNumber = ref->GetObjectNumber();
        annotation.Generation = ref->GetGeneration();
        item = PlainIndirect(document, annotation.ObjectNumber);
      }
      annotation.Annotation = PDFCast<TPDFDictionary>(item);
      if (annotation.Annotation != nullptr) visit(annotation);
    }
  }
}

std::string ObjectPlace(int32_t objectNumber, int32_t generation) {
  return "object " + std::to_string(objectNumber) + " " + std::to_string(generation);
}

}  // namespace ostrinel
