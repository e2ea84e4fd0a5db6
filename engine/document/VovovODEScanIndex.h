// What the scans of unparsed objects found, kept for the life of a load:
// the inventory walks the document once per kind of finding and the writer
// walks it again, and each unparsed object is scanned once for all of them.
// The writer also copies each scanned object by the extent kept here, so a
// save reads no page of the source for it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "document/VovovODEObjectScan.h"
#include "support/VovovODEHugePageAllocator.h"

namespace ostrinel {

class TPDFDocument;
class TPDFIndObj;
class TVovovODEFileWindow;

class TPDFScanIndex {
 public:
  TPDFScanIndex();
  ~TPDFScanIndex();
  TPDFScanIndex(const TPDFScanIndex&) = delete;
  TPDFScanIndex& operator=(const TPDFScanIndex&) = delete;

  // One object's scan: the names it may hold (see NameBits), where its
  // references are kept (References), and whether it is a dictionary.
  struct TScanned {
    uint64_t NameBits = 0;
    uint32_t First = 0;
    uint32_t Count = 0;
    bool Dictionary = false;
  };

  // The scan of the object document lists as objectNumber, when the scan
  // can stand in for parsing it: the object is not parsed, nests no deeper
  // than the scan vouches for, and its text is either whole in the file and
  // headed by its own number and generation, or, in an object stream, one
  // dictionary or array and nothing else. nullopt otherwise, and for a
  // number the document does not list. Scanning an object of an object
  // stream decodes that stream. No record of the object is made
  // (TPDFIndObjList::Peek): walks pass millions of objects by their scans.
  std::optional<TScanned> Scan(TPDFDocument& document, int32_t objectNumber);

  // The references of scanned, in the order a walk of the parsed object
  // meets them (ReferencesByContainer). Valid until the next Scan or Clear.
  std::span<const int32_t> References(const TScanned& scanned) const;

  // The object's own bytes within its text in the file (TPDFObjectScan Begin
  // and End, the bytes a save copies) when a scan that stands in for its
  // parse found them, so that the writer need not read the object again.
  struct TExtent {
    uint32_t Begin = 0;
    uint32_t End = 0;
    // The last of the bytes is a line feed or a carriage return, so the
    // copy needs no line end of its own; told without reading the byte.
    bool EndsWithLineEnd = false;
  };
  // obj is the object's record or a look at it (TPDFIndObjList::Peek).
  std::optional<TExtent> CopyExtent(const TPDFIndObj& obj) const;

  // Scans obj, an unparsed object of the file, reading its text through
  // window, for a pass over the objects in file order that reads the whole
  // file anyway (the load's check of a densely packed file): the walks after
  // it then find the object scanned. A scan that would need to parse another
  // object (an indirect /Length in an object stream) is left to Scan.
  void ScanInPass(TPDFDocument& document, const TPDFIndObj& obj, TVovovODEFileWindow& window);

  // Forgets every scan; for a new load or a changed object list.
  void Clear();

 private:
  // NameBits of a scan that gave every bit (a name with "#" escapes).
  static constexpr uint16_t kEveryName = 0xFFFF;
  static_assert(kTrackedNameLimit < 16);

  enum TState : uint16_t { kNotScanned = 0, kUnusable = 1, kScanned = 2 };

  // The copy extent a slot keeps, within a few bytes of where the entries
  // say the object's text lies: Begin a little past the text's start (an
  // offset that points at white space before the header), End a little
  // before or after its end (white space between objects, a text cut short
  // by a wrong offset). Others are scanned again by the writer.
  static constexpr uint32_t kMaxCopyBegin = 30;
  static constexpr uint32_t kNoCopyBegin = 31;
  static constexpr int32_t kMaxCopyEndShift = 63;

  // 8 bytes, for every object number of the document: files of millions of
  // small objects are scanned whole, and the slots take as much memory as
  // the object list.
  struct TSlot {
    // Where the object's references are kept: references_[First] counts
    // them and they follow it. 0 for none, the shared count of 0.
    uint32_t First = 0;
    uint16_t NameBits = 0;
    uint16_t State : 2 = kNotScanned;
    uint16_t Dictionary : 1 = 0;
    uint16_t CopyEndsWithLineEnd : 1 = 0;
    // The extent for CopyExtent: CopyBegin kNoCopyBegin when there is none
    // (an object of an object stream) or it does not fit; CopyEnd less the
    // text's length, biased by kMaxCopyEndShift + 1.
    uint16_t CopyBegin : 5 = kNoCopyBegin;
    uint16_t CopyEndShift : 7 = 0;
  };
  static_assert(sizeof(TSlot) == 8);

  // The most reference cells the slots can point into (First is 32 bits).
  static constexpr size_t kMaxReferenceCells = UINT32_MAX;

  std::optional<TScanned> ScanOnce(TPDFDocument& document, TPDFIndObj& obj);
  // Keeps scan, one that stands in for obj's parse, in obj's slot.
  std::optional<TScanned> Keep(const TPDFIndObj& obj, const TPDFObjectScan& scan);
  void KeepCopyExtent(TSlot& slot, const TPDFIndObj& obj, const TPDFObjectScan& scan);
  // slots_ reaches every object number document lists.
  void CoverNumbers(const TPDFDocument& document);
  TScanned Scanned(const TSlot& slot) const;
  // The file bytes of obj from its text on, kEndObjSearchBytes beyond it.
  std::string_view FileBytes(TPDFDocument& document, const TPDFIndObj& obj);
  std::optional<TPDFObjectScan> ScanText(TPDFDocument& document, TPDFIndObj& obj);

  // By object number; grown to the document's highest number on first use.
  THugePageVector<TSlot> slots_;
  // The references of every slot, slot after slot, each slot's headed by
  // their count; the first cell is the count of the slots with none.
  THugePageVector<int32_t> references_;
  // Reads the texts of file objects; made on the first scan of a load.
  std::unique_ptr<TVovovODEFileWindow> window_;
};

}  // namespace ostrinel
