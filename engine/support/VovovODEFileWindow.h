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
  // data must outlive the window. A window over bytes held in memory gives
  // views of them.
  explicit TVovovODEFileWindow(const TVovovODEFileData& data);

  // The bytes of data's view from begin to end, clipped to the view, as the
  // view holds them: from the buffer when data is a map, else the view
  // itself. Valid until the next call. A range outside the buffer refills it
  // from begin on, so ranges asked for in ascending order read the file
  // once; a read that comes back short (the file was cut meanwhile) gives
  // the view from then on, whose reads are guarded.
  std::string_view Range(std::size_t begin, std::size_t end);

  // Bytes read per refill: enough to make a read call cheap against the
  // copy, small enough to stay in the cache.
  static constexpr std::size_t kBlockBytes = 256 * 1024;

 private:
  const TVovovODEFileData& data_;
  std::string buffer_;
  // The view offset of buffer_'s first byte.
  std::size_t bufferBegin_ = 0;
  bool reads_;
};

}  // namespace ostrinel
