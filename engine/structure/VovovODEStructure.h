// The object store of the PDF engine: it makes every PDF object, keeps them in
// one list in creation order, frees them, and parses PDF object syntax into
// new objects. A document owns one store for its life; a part that only looks
// at a fragment of PDF text parses it into a private store and drops it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "structure/VovovODEObjects.h"

namespace ostrinel {

class TPDFDecodeBudget;

class TPDFStructure {
 public:
  // Gives the top object of indirect object objectNumber (loading it on first
  // use), or nil when there is none. sender is the reference being resolved.
  using ResolveReferenceHandler =
      std::function<TPDFObject*(TPDFObject* sender, int32_t objectNumber, int32_t generation)>;
  // Registers object as a new indirect object and gives back its numbers.
  using NewIndirectObjectHandler = std::function<void(TPDFObject* sender, int32_t& objectNumber,
                                                      int32_t& generation, TPDFObject* object)>;

  TPDFStructure();
  ~TPDFStructure();
  TPDFStructure(const TPDFStructure&) = delete;
  TPDFStructure& operator=(const TPDFStructure&) = delete;

  // Frees every object and returns the store to its initial state; every
  // pointer to one of its objects becomes invalid.
  void Clear();
  // Makes room for count more objects without regrowing the list.
  void ReserveSlots(size_t count);
  // The number of objects the store holds.
  size_t ObjectCount() const { return objects_.size() - holes_; }
  // Decimal places of the numbers a painter writes into content: always 4.
  int32_t NumberPrecision() const { return numberPrecision_; }

  TPDFNull* MakeNull();
  TPDFBoolean* MakeBoolean(bool value);
  TPDFNumeric* MakeNumeric(double value);
  // A plain name: not shared, not a key name.
  TPDFName* MakeName(const std::string& text);
  // hex selects the "<...>" form when written.
  TPDFString* MakeString(const std::string& bytes, bool hex);
  TPDFIndRef* MakeIndRef(int32_t objectNumber, int32_t generation);
  TPDFDictionary* MakeDictionary();
  TPDFArray* MakeArray();
  TPDFArray* MakeArrayOf(const std::vector<TPDFObject*>& items);
  TPDFArray* MakeNumberArray(const std::vector<int32_t>& numbers);
  // A stream with its own new dictionary, holding data unfiltered.
  TPDFStream* MakeStream(std::string data);
  // The name to use as a dictionary key, flagged as a key name. A common name
  // (IsCommonName) exists once per store and is shared by every caller.
  TPDFName* MakeKeyName(const std::string& text);
  // The first name in list order whose text is text, or nil. Linear.
  TPDFName* FindName(const std::string& text) const;
  // True for the most frequent dictionary keys, which MakeKeyName shares.
  static bool IsCommonName(const std::string& text);

  // Frees obj unless it is nil, not an object of this store, a key name, or
  // held by a container of this store. obj must be nil or a live object.
  void ReleaseObject(TPDFObject* obj);

  // Reads one object from the start of text; see ParseObjectWithLength.
  TPDFObject* ParseObject(const std::string& text);
  // Reads one object from the start of text. Never nil: what cannot be read
  // gives a new null object. consumed counts the bytes up to the end of the
  // object, leading white space and comments included, trailing ones not; it
  // is 0 for an empty text and for a parse that failed as a whole (nesting
  // deeper than the parser allows, exhausted memory). The parser is lenient:
  // a container ends at the first item it cannot read, its closing delimiter
  // not required. Objects made by a failed or partial parse stay in the store.
  TPDFObject* ParseObjectWithLength(const std::string& text, int& consumed);

  ResolveReferenceHandler OnResolveReference;
  NewIndirectObjectHandler OnNewIndirectObject;

  // The decode budget every decoding of a stream of this store charges
  // (VovovODEDecodeBudget.h); nil, the default, for none.
  TPDFDecodeBudget* DecodeBudget() const { return decodeBudget_; }
  void SetDecodeBudget(TPDFDecodeBudget* budget) { decodeBudget_ = budget; }

 private:
  template <class T>
  T* Adopt(std::unique_ptr<T> owned);
  bool Holds(const TPDFObject* obj) const;
  void Free(TPDFObject* obj);
  void CompactIfSparse();

  // Every object, in creation order; a freed object leaves a nil slot until
  // the list is compacted.
  std::vector<std::unique_ptr<TPDFObject>> objects_;
  size_t holes_ = 0;
  // The shared key name of each common name made so far.
  std::unordered_map<std::string, TPDFName*> sharedKeyNames_;
  int32_t numberPrecision_ = 4;
  // The owning document's, which outlives the store; nil for a store of
  // its own (a fragment parsed apart).
  TPDFDecodeBudget* decodeBudget_ = nullptr;
};

}  // namespace ostrinel
