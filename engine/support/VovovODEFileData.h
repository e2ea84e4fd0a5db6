// The bytes of a loaded file, as one read-only view. A load from a file maps
// the file (only the pages that parsing touches are read from the disk); a
// load from any other stream, and every caller that assigns bytes, holds them
// in memory. Parsers slice the view; the writer copies ranges of a mapped
// file with the kernel through Handle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ostrinel {

class TVovovODEFileData {
 public:
  TVovovODEFileData();
  ~TVovovODEFileData();
  TVovovODEFileData(const TVovovODEFileData&) = delete;
  TVovovODEFileData& operator=(const TVovovODEFileData&) = delete;

  // Holds bytes in memory; any map held before is released.
  TVovovODEFileData& operator=(std::string bytes);
  // Maps the file open on handle, read-only, from byte from to its end, and
  // keeps a duplicate of handle for kernel copies. False, leaving the data
  // empty, when the file cannot be mapped (no regular file, an empty one,
  // no free guard slot): the caller reads it instead.
  bool MapFile(int handle, std::int64_t from);
  // Empties the data and releases the map or the bytes.
  void Clear();
  // Drops the first count bytes (at most all) from the view.
  void RemovePrefix(std::size_t count);
  // For a map: hands the pages read so far back to the kernel, so that a
  // pass over a large part of the file does not keep all of it resident;
  // the view stays valid and a later read of those bytes reads them again.
  // Nothing changes for bytes in memory.
  void ReleasePages();
  // Called by a pass over many entries or objects (reading the table,
  // checking the object each entry names, walking or writing the objects)
  // once per item: every so many calls (kItemsPerPageRelease at most, see
  // PlanPageReleases) release the pages, so that the file never becomes
  // resident as a whole.
  void PassedItem() {
    if (++passedItems_ % itemsPerRelease_ == 0) ReleasePages();
  }
  // As PassedItem, for a pass over bytes that lie together (the entries of
  // a table, passed over a second time): releases the pages once the bytes
  // passed add up to what the items between two releases are planned to
  // bring in. A release advises the whole map, which costs more the larger
  // the file: counting a table's entries as items would release every few
  // entries of a very large file of few objects.
  void PassedBytes(std::uint64_t count) {
    passedBytes_ += count;
    if (passedBytes_ < bytesPerRelease_) return;
    passedBytes_ = 0;
    ReleasePages();
  }
  static constexpr std::uint32_t kItemsPerPageRelease = 4096;
  // Sets how many items pass between releases for itemCount items spread
  // over the data: as many as bring about kResidentBudget into memory, each
  // item counted at its share of the data or at what the kernel may map
  // for one read (kFaultAroundBytes: a whole large folio of the page cache
  // when the file was read before), whichever is less. Items of a few bytes
  // each keep kItemsPerPageRelease; a few objects far apart in a very large
  // file release far more often. PassedBytes releases after as many bytes
  // as those items are counted at.
  void PlanPageReleases(std::uint64_t itemCount);
  std::uint32_t ItemsPerRelease() const { return itemsPerRelease_; }
  std::uint64_t BytesPerRelease() const { return bytesPerRelease_; }
  static constexpr std::uint64_t kResidentBudget = std::uint64_t{16} << 20;
  static constexpr std::uint64_t kFaultAroundBytes = std::uint64_t{2} << 20;

  std::string_view View() const { return view_; }
  operator std::string_view() const { return view_; }
  std::size_t size() const { return view_.size(); }
  bool empty() const { return view_.empty(); }
  const char* data() const { return view_.data(); }

  // The descriptor of the mapped file, valid while the data holds the map;
  // -1 for bytes in memory.
  int Handle() const;
  // The file offset of bytes, a range of View(): where the kernel finds
  // them through Handle.
  std::int64_t FileOffsetOf(std::string_view bytes) const;
  // True once a read of the map met a page that the file no longer has, or
  // when the file is now shorter than the map: another program cut it short,
  // reads of the lost part gave zeros, and nothing read from the data since
  // the load can be trusted.
  bool Faulted() const;

  class TOwner;

 private:
  std::unique_ptr<TOwner> owner_;
  std::string_view view_;
  std::uint32_t passedItems_ = 0;
  std::uint32_t itemsPerRelease_ = kItemsPerPageRelease;
  std::uint64_t passedBytes_ = 0;
  std::uint64_t bytesPerRelease_ = kResidentBudget;
  // File offset of view_'s first byte.
  std::int64_t viewStart_ = 0;
};

}  // namespace ostrinel
