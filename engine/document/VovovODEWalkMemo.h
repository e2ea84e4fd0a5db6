// What the walks over a document learn of its shape, kept for the walks
// that follow while nothing changes the document's objects. The finders of
// one inventory only read, and each of them walks every object reachable
// from the trailer: with the order known, a finder that looks for a few
// names visits the objects that may hold them and passes the rest by
// without following a reference.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "filters/VovovODEJpegSegments.h"

namespace ostrinel {

class TPDFDictionary;
class TPDFDocument;
class TPDFStream;

// One leaf of the page tree: the number of its indirect object (0 for a
// page written in place in /Kids) and its dictionary, nil for an indirect
// page not parsed when the pages were listed.
struct TPDFPageEntry {
  int32_t ObjectNumber = 0;
  TPDFDictionary* Dictionary = nullptr;  // owned by the document's store
};

struct TPDFWalkMemo {
  // An indirect object that a walk from the trailer enters, with the
  // NameBits of its scan or'ed with those of every object it refers to (all
  // bits when it, or one of them, has no scan that stands in for its parse).
  // A walk for names none of whose bits are all here passes the object by.
  struct TReachedObject {
    int32_t ObjectNumber = 0;
    uint32_t NameBits = 0;
  };

  // Set once the first walk for names has entered every reachable object.
  bool OrderKnown = false;
  // The objects entered, in the order a walk enters them, leaving out those
  // whose NameBits are 0: no walk for names ever needs them.
  std::vector<TReachedObject> ReachableOrder;

  // Set once the pages have been listed (ListPageEntries).
  bool PagesKnown = false;
  std::vector<TPDFPageEntry> Pages;

  // The metadata segments of each JPEG image an image finder read
  // (ReadJpegSegments), so that the four image kinds of one inventory
  // decode each image once.
  std::unordered_map<const TPDFStream*, std::optional<std::vector<TJpegSegment>>> JpegSegments;
};

// Gives document a walk memo for as long as the scope lasts, for work that
// changes no object's value or references (a finder may parse or decrypt
// an object, which changes neither). A scope within another keeps the
// outer one's memo.
class TPDFWalkMemoScope {
 public:
  explicit TPDFWalkMemoScope(TPDFDocument& document);
  ~TPDFWalkMemoScope();
  TPDFWalkMemoScope(const TPDFWalkMemoScope&) = delete;
  TPDFWalkMemoScope& operator=(const TPDFWalkMemoScope&) = delete;

 private:
  TPDFDocument& document_;
  bool owns_ = false;
};

}  // namespace ostrinel
