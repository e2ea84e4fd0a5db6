// Whole transfers over a POSIX file descriptor, shared by the file streams.
#pragma once

#include <cstdint>

#include "VovovODEStream.h"

namespace ostrinel {

// Reads up to count bytes, retrying interrupted calls and splitting transfers
// the kernel would cut short; the bytes read, fewer at end of file or error.
std::int64_t ReadDescriptor(int handle, void* buffer, std::int64_t count);
// The same from the file offset offset on, leaving the position alone.
std::int64_t ReadDescriptorAt(int handle, void* buffer, std::int64_t count, std::int64_t offset);
// Writes count bytes the same way; the bytes written, fewer on error.
std::int64_t WriteDescriptor(int handle, const void* buffer, std::int64_t count);
// Copies count bytes of the file open on source, from offset on, to the
// position of target (which moves past them), inside the kernel: nothing
// passes through user memory. The bytes copied: count, or fewer when the
// source ended early or a copy failed part way; -1 when the kernel cannot
// copy between these two files at all and nothing was copied (the caller
// writes the bytes instead).
std::int64_t CopyDescriptorRange(int source, std::int64_t offset, int target,
                                 std::int64_t count);
// The new position as lseek reports it (-1 on error).
std::int64_t SeekDescriptor(int handle, std::int64_t offset, TVovovODESeekOrigin origin);

}  // namespace ostrinel
