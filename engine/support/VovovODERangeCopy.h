// Copies a range of one open file to another without holding it: the kernel
// copies it when it can (copy_file_range), a buffer of bounded size carries
// it otherwise. Stream data of any size passes through a save this way.
#pragma once

#include <cstdint>

namespace ostrinel {

// The most bytes the bounded copy holds at a time.
constexpr std::int64_t kRangeCopyBufferBytes = std::int64_t{1} << 20;

// Copies count bytes of the file open on source, from offset on, to the
// position of target, which moves past them; source's position is left
// alone. Holes of source (bytes the file system stores as none) stay holes
// when target ends at its position, as a file being written from its start
// does: the copy then moves past them instead of writing zeros. When the
// kernel refuses the copy between these two files (another file system, a
// pipe, a kernel without the call), the bytes go through a buffer of
// kRangeCopyBufferBytes. The bytes copied: count, or fewer when source ends
// early or a read or write fails (errno then tells why).
std::int64_t CopyFileRange(int source, std::int64_t offset, int target, std::int64_t count);

// The same through the buffer alone, never through the kernel copy: for
// callers and tests that must not depend on it.
std::int64_t CopyFileRangeBuffered(int source, std::int64_t offset, int target,
                                   std::int64_t count);

}  // namespace ostrinel
