// What the scans of unparsed objects found, kept for the life of a load:
// the inventory walks the document once per kind of finding and the writer
// walks it again, and each unparsed object is scanned once for all of them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "document/VovovODEObjectScan.h"

namespace ostrinel {

class TPDFDocument;
class TPDFIndObj;

class TPDFScanIndex {
 public:
  // One object's scan: the names it may hold (see NameBits), where its
  // references are kept (References), and whether it is a dictionary.
  struct TScanned {
    uint64_t NameBits = 0;
    uint32_t First = 0;
    uint32_t Count = 0;
    bool Dictionary = false;
  };

  // The scan of obj, the object document.FindIndObj gives for its number,
  // when the scan can stand in for parsing it: obj is not parsed, nests no
  // deeper than the scan vouches for, and its text is either whole in the
  // file and headed by its own number and generation, or, in an object
  // stream, one dictionary or array and nothing else. nullopt otherwise.
  // Scanning an object of an object stream decodes that stream.
  std::optional<TScanned> Scan(TPDFDocument& document, TPDFIndObj& obj);

  // The references of scanned, in the order a walk of the parsed object
  // meets them (ReferencesByContainer). Valid until the next Scan or Clear.
  std::span<const int32_t> References(const TScanned& scanned) const;

  // Forgets every scan; for a new load or a changed object list.
  void Clear();

 private:
  // Count values that mark a slot not scanned yet, or scanned and found
  // unable to stand in for the parse; Count has 31 bits.
  static constexpr uint32_t kNotScanned = (uint32_t{1} << 31) - 1;
  static constexpr uint32_t kUnusable = kNotScanned - 1;

  // 16 bytes, for every object number of the document.
  struct TSlot {
    uint64_t NameBits = 0;
    uint32_t First = 0;
    uint32_t Count : 31 = kNotScanned;
    uint32_t Dictionary : 1 = 0;
  };

  std::optional<TScanned> ScanOnce(TPDFDocument& document, TPDFIndObj& obj);
  static std::optional<TPDFObjectScan> ScanText(TPDFDocument& document, TPDFIndObj& obj);

  // By object number; grown to the document's highest number on first use.
  std::vector<TSlot> slots_;
  // The references of every slot, slot after slot.
  std::vector<int32_t> references_;
};

}  // namespace ostrinel
