// How the finders of the inventory reach a loaded document's objects: the
// way a reader does, from the trailer through references, so that what they
// report is what the document shows and what a save writes. Every indirect
// object visited is parsed and, in an encrypted document whose password was
// accepted, decrypted (the writer encrypts it again), so its strings and
// stream data are plain to read and to change. A walk for given names passes
// by the objects that cannot hold them, unparsed.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "document/VovovODEWalkMemo.h"

namespace ostrinel {

class TPDFDictionary;
class TPDFDocument;
class TPDFStream;

// One dictionary reached: a direct or indirect dictionary, or the dictionary
// of a stream (Stream is then that stream, else nil). ObjectNumber and
// Generation are those of the indirect object that holds it.
struct TPDFReachedDictionary {
  TPDFDictionary* Dictionary = nullptr;
  TPDFStream* Stream = nullptr;
  int32_t ObjectNumber = 0;
  int32_t Generation = 0;
};

// Calls visit once for every dictionary reached from the trailer's entries,
// the trailer itself not included. The trailer's /Encrypt dictionary is not
// entered: its strings are the handler's and never go through the cipher.
// Each indirect object is entered once, so cycles end; the work is bounded by
// the number of objects. visit may remove keys from the dictionary it is
// given; objects no longer reached are still visited.
void VisitReachableDictionaries(TPDFDocument& document,
                                const std::function<void(const TPDFReachedDictionary&)>& visit);

// As above, for a finder that reads only dictionaries holding one of names
// (as a key or a value, or one reference away): dictionaries that cannot
// hold any of them may be left out, and the objects holding them unparsed.
// Every dictionary that holds one of names is visited, in the same order.
// Under a TPDFWalkMemoScope the first such walk learns the order of the
// objects, and the walks after it go down that order.
void VisitReachableDictionaries(TPDFDocument& document, std::span<const std::string_view> names,
                                const std::function<void(const TPDFReachedDictionary&)>& visit);

// The leaves of the page tree in page order (page 1 first). A /Pages node
// met twice or nested deeper than the page tree allows is not entered
// again, so hostile trees end; a page listed twice is listed once. A leaf
// whose scan shows a dictionary without /Kids or /Pages is listed without
// being parsed. Under a TPDFWalkMemoScope the pages are listed once.
std::vector<TPDFPageEntry> ListPageEntries(TPDFDocument& document);

// The dictionary of page, parsed and made plain like the objects above when
// it was not; nil when the object is no dictionary.
TPDFDictionary* PageDictionary(TPDFDocument& document, const TPDFPageEntry& page);

// The dictionaries of ListPageEntries, all parsed.
std::vector<TPDFDictionary*> ListPages(TPDFDocument& document);

// Calls visit with every page of ListPageEntries and its 1-based number,
// in page order, leaving out, unparsed, the pages whose scans show none of
// keys.
void VisitPages(TPDFDocument& document, std::span<const std::string_view> keys,
                const std::function<void(TPDFDictionary* page, int number)>& visit);

// Where dictionaries reached by the walk are, for people: "catalog", "page
// 3", or the place of the indirect object that holds them.
class TPDFPlaces {
 public:
  // Lists the document's pages (ListPageEntries).
  explicit TPDFPlaces(TPDFDocument& document);
  std::string Of(const TPDFReachedDictionary& reached) const;

 private:
  // The 1-based number of the page that reached is, 0 when it is no page.
  int PageNumber(const TPDFReachedDictionary& reached) const;

  TPDFDocument& document_;
  TPDFDictionary* catalog_;  // owned by the document's store
  std::unordered_map<int32_t, int> pageObjects_;
  std::unordered_map<const TPDFDictionary*, int> pagesInPlace_;
};

// TPDFPlaces::Of for each of reached, in order. The pages are listed only
// when there is something to name: listing them reads every page object,
// which a walk that found nothing never needed.
std::vector<std::string> PlacesOf(TPDFDocument& document,
                                  const std::vector<TPDFReachedDictionary>& reached);

// One annotation listed in a page's /Annots.
struct TPDFPageAnnotation {
  TPDFDictionary* Annotation = nullptr;  // owned by the document's store
  int PageNumber = 0;
  // The annotation's indirect object; 0 for an annotation written in place.
  int32_t ObjectNumber = 0;
  int32_t Generation = 0;
  // "page 2, object 11 0", or "page 2" for one written in place.
  std::string Place() const;
};

// Calls visit for every dictionary in the /Annots of every page, page by
// page in /Annots order, made plain like the objects above. An annotation
// listed on two pages is visited on each.
void VisitPageAnnotations(TPDFDocument& document,
                          const std::function<void(const TPDFPageAnnotation&)>& visit);

// As above, for a finder that reads only annotations holding one of keys:
// those whose objects cannot hold any may be left out, unparsed.
void VisitPageAnnotations(TPDFDocument& document, std::span<const std::string_view> keys,
                          const std::function<void(const TPDFPageAnnotation&)>& visit);

// "object 12 0": where an indirect object is, for people.
std::string ObjectPlace(int32_t objectNumber, int32_t generation);

}  // namespace ostrinel
