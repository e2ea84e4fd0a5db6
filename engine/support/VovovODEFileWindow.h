// Small pieces of a mapped file, read in file order through a buffer that
// pread fills rather than through the map. A pass that reads a few bytes of
// every object of a densely packed file touches every page of it: faulting
// the map in costs per page (far more under some hypervisors), where reading
// large blocks costs little more than the copy, and pages read so never
// count as the process's own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrinel {

class TVovovODEFileData;

class TVovovODEFileWindow {
 public:
  // data must outlive the window. A window over bytes held in memory, or
  // one told not to read, gives views of them. A refill reads blockBytes,
  // or the range asked for when that is longer.
  explicit TVovovODEFileWindow(const TVovovODEFileData& data, bool reads = true,
                               std::size_t blockBytes = kBlockBytes);

  // True when count items (objects) lie densely in size bytes, close enough
  // that a pass over all of them faults in every page of the map anyway
  // (the kernel maps 64 KiB around each fault): reading the whole file
  // through a window then costs no more.
  static bool HoldsDenseItems(std::size_t size, std::size_t count) {
    return count > 0 && size / count <= kDenseItemBytes;
  }
  static constexpr std::size_t kDenseItemBytes = 64 * 1024;

  // The bytes of data's view from begin to end, clipped to the view, as the
  // view holds them: from the buffer when data is a map, else the view
  // itself. Valid until the next call. A range outside the buffer refills it
  // from begin on, so ranges asked for in ascending order read the file
  // once; a read that comes back short (the file was cut meanwhile) gives
  // the view from then on, whose reads are guarded.
  std::string_view Range(std::size_t begin, std::size_t end);
  // As Range, for a pass that mostly moves forward through the file but may
  // jump: a range at most a block long that starts less than a block after
  // the previous one starts, or that the buffer holds, comes from the buffer;
  // any other from the view, where a jump costs a fault or two and not the
  // read of a block that would go unused.
  std::string_view Ahead(std::size_t begin, std::size_t end);

  // True while ranges come from reads and not from the map's pages.
  bool Reads() const { return reads_; }

  // Bytes read per refill for a pass over dense items: enough to make a
  // read call cheap against the copy, small enough to stay in the cache.
  static constexpr std::size_t kBlockBytes = 256 * 1024;

 private:
  const TVovovODEFileData& data_;
  std::string buffer_;
  // The view offset of buffer_'s first byte.
  std::size_t bufferBegin_ = 0;
  // Where the range asked for before began, for Ahead.
  std::size_t lastBegin_ = 0;
  bool reads_;
  std::size_t blockBytes_;
};

}  // namespace ostrinel
