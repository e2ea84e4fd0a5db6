#include "VovovODEDescriptorIO.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace ostrinel {
namespace {

// Linux moves at most about 2 GiB per read or write call; larger transfers
// are split into pieces of this size.
constexpr std::int64_t kMaxTransferPerCall = 1 << 30;

// Errors that say the kernel cannot copy between the two files (another
// file system on an older kernel, a file system without the call, a kernel
// without it) rather than that the copy failed.
bool IsUnsupportedCopy(int error) {
  return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
}

// Reads count bytes into buffer through read(into, piece, done), which
// reads at most piece bytes after the done bytes read before.
template <typename Read>
std::int64_t ReadWhole(int handle, std::int64_t count, Read read) {
  std::int64_t done = 0;
  while (handle >= 0 && done < count) {
    const std::int64_t piece = std::min(count - done, kMaxTransferPerCall);
    const ssize_t n = read(static_cast<size_t>(piece), done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

}  // namespace

std::int64_t ReadDescriptor(int handle, void* buffer, std::int64_t count) {
  return ReadWhole(handle, count, [&](size_t piece, std::int64_t done) {
    return ::read(handle, static_cast<char*>(buffer) + done, piece);
  });
}

std::int64_t ReadDescriptorAt(int handle, void* buffer, std::int64_t count, std::int64_t offset) {
  if (offset < 0) return 0;
  return ReadWhole(handle, count, [&](size_t piece, std::int64_t done) {
    return ::pread(handle, static_cast<char*>(buffer) + done, piece, offset + done);
  });
}

std::int64_t WriteDescriptor(int handle, const void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  while (handle >= 0 && done < count) {
    const std::int64_t piece = std::min(count - done, kMaxTransferPerCall);
    const ssize_t n =
        ::write(handle, static_cast<const char*>(buffer) + done, static_cast<size_t>(piece));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t CopyDescriptorRange(int source, std::int64_t offset, int target,
                                 std::int64_t count) {
  if (source < 0 || target < 0 || offset < 0) return -1;
  std::int64_t done = 0;
  loff_t from = offset;
  while (done < count) {
    const std::int64_t piece = std::min(count - done, kMaxTransferPerCall);
    const ssize_t n =
        ::copy_file_range(source, &from, target, nullptr, static_cast<size_t>(piece), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && done == 0 && IsUnsupportedCopy(errno)) return -1;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t SeekDescriptor(int handle, std::int64_t offset, TVovovODESeekOrigin origin) {
  if (handle < 0) return -1;
  int whence = SEEK_SET;
  if (origin == TVovovODESeekOrigin::Current) whence = SEEK_CUR;
  if (origin == TVovovODESeekOrigin::End) whence = SEEK_END;
  return ::lseek(handle, static_cast<off_t>(offset), whence);
}

}  // namespace ostrinel
