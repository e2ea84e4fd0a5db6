// The decoded object streams of a document, each linked to its stream object
// so that every object of a stream is cut from one decoding, held within a
// bound: a file of a few kilobytes can name many object streams that each
// decode to tens of megabytes. Past the bound, the decoded data of the
// streams used least recently is dropped and decoded again when one of their
// objects is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ostrinel {

class TPDFDecodeBudget;
class TPDFObjectStream;
class TPDFStream;

// Decoded object-stream data held at a time. The largest object stream of the
// test corpus (all 65,542 objects of a 1.5 MB file in one stream) decodes to
// 13 MB, and no file there holds more in all, so a walk over a real file
// decodes each stream once.
inline constexpr size_t kMaxHeldObjectStreamBytes = size_t{64} << 20;
// One object stream may decode to at most this share of the document's
// decode budget (and never past kMaxObjectStreamBytes): a quarter of the
// smallest budget is the bound above, and the stream held, the copy its
// decoding makes and the others held stay within what the budget lets a
// small file cost in memory.
inline constexpr uint64_t kObjectStreamBudgetShare = 4;

// The most one object stream of a document with budget may decode to.
size_t ObjectStreamDecodeLimit(const TPDFDecodeBudget& budget);

class TPDFObjectStreamCache {
 public:
  explicit TPDFObjectStreamCache(size_t heldBytes = kMaxHeldObjectStreamBytes);
  ~TPDFObjectStreamCache();
  TPDFObjectStreamCache(const TPDFObjectStreamCache&) = delete;
  TPDFObjectStreamCache& operator=(const TPDFObjectStreamCache&) = delete;

  // Records made so far (held or dropped).
  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  // Frees every record; their stream objects must be gone or unlinked.
  void clear();

  // Takes record over as the record of stream and links them; its
  // DecodedData counts as held from now on.
  TPDFObjectStream* Add(TPDFStream& stream, std::unique_ptr<TPDFObjectStream> record);
  // True while record's DecodedData is held (it was never dropped, or was
  // decoded again since).
  bool Holds(const TPDFObjectStream& record) const;
  // Notes that record, whose DecodedData is now held, is being read; then,
  // while the data held passes the bound, drops the DecodedData of the
  // record used least recently other than record.
  void Use(TPDFObjectStream& record);
  // Decoded bytes held now.
  size_t HeldBytes() const { return heldBytes_; }

 private:
  size_t bound_;
  size_t heldBytes_ = 0;
  std::vector<std::unique_ptr<TPDFObjectStream>> records_;
  // The records held, the one used most recently first, and where each is
  // in that list.
  std::list<TPDFObjectStream*> held_;
  std::unordered_map<const TPDFObjectStream*, std::list<TPDFObjectStream*>::iterator> heldAt_;
};

}  // namespace ostrinel
