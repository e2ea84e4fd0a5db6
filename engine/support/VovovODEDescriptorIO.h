// Whole transfers over a POSIX file descriptor, shared by the file streams.
#pragma once

#include <cstdint>

#include "VovovODEStream.h"

namespace ostrinel {

// Reads up to count bytes, retrying interrupted calls and splitting transfers
// the kernel would cut short; the bytes read, fewer at end of file or error.
std::int64_t ReadDescriptor(int handle, void* buffer, std::int64_t count);
// Writes count bytes the same way; the bytes written, fewer on error.
std::int64_t WriteDescriptor(int handle, const void* buffer, std::int64_t count);
// The new position as lseek reports it (-1 on error).
std::int64_t SeekDescriptor(int handle, std::int64_t offset, TVovovODESeekOrigin origin);

}  // namespace ostrinel
