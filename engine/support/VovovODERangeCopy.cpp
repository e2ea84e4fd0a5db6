#include "VovovODERangeCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "VovovODEDescriptorIO.h"

namespace ostrinel {
namespace {

// Linux moves at most about 2 GiB per call; larger copies go in pieces.
constexpr std::int64_t kMaxCopyPerCall = std::int64_t{1} << 30;

// Errors that say the kernel cannot copy between the two files at all
// rather than that the copy failed.
bool IsRefusedCopy(int error) {
  return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL ||
         error == EBADF;
}

// Copies count bytes of data (no holes) from source at offset to target's
// position by the kernel, or by the buffer once the kernel refuses.
std::int64_t CopyData(int source, std::int64_t offset, int target, std::int64_t count,
                      bool& kernel) {
  std::int64_t done = 0;
  loff_t from = offset;
  while (kernel && done < count) {
    const std::int64_t piece = std::min(count - done, kMaxCopyPerCall);
    const ssize_t n =
        ::copy_file_range(source, &from, target, nullptr, static_cast<size_t>(piece), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && IsRefusedCopy(errno)) {
      kernel = false;
      break;
    }
    if (n <= 0) return done;
    done += n;
  }
  if (done < count) done += CopyFileRangeBuffered(source, offset + done, target, count - done);
  return done;
}

// True when target's position is at or past its end: bytes skipped there
// read as zeros, so a hole of the source may stay a hole.
bool AppendsAtEnd(int target) {
  struct stat status {};
  const off_t position = ::lseek(target, 0, SEEK_CUR);
  return position >= 0 && ::fstat(target, &status) == 0 && S_ISREG(status.st_mode) &&
         status.st_size <= position;
}

// Moves target past count bytes that read as zeros; the file is made long
// enough to hold them, so that a range ending in a hole is complete.
bool SkipHole(int target, std::int64_t count) {
  const off_t end = ::lseek(target, static_cast<off_t>(count), SEEK_CUR);
  return end >= 0 && ::ftruncate(target, end) == 0;
}

// CopyFileRange from offset up to end, source's position not put back.
std::int64_t CopyStretches(int source, std::int64_t offset, std::int64_t end, int target,
                           bool keepHoles) {
  bool kernel = true;
  std::int64_t at = offset;
  // Each turn passes one stretch of data and the hole after it, so the
  // turns are bounded by the range's bytes.
  while (at < end) {
    off_t data = keepHoles ? ::lseek(source, at, SEEK_DATA) : at;
    if (data < 0) data = errno == ENXIO ? end : at;
    data = std::min<off_t>(std::max<off_t>(data, at), end);
    if (data > at && !SkipHole(target, data - at)) break;
    at = data;
    if (at >= end) break;
    off_t hole = keepHoles ? ::lseek(source, at, SEEK_HOLE) : end;
    if (hole <= at) hole = end;
    hole = std::min<off_t>(hole, end);
    const std::int64_t copied = CopyData(source, at, target, hole - at, kernel);
    at += copied;
    if (at < hole) break;
  }
  return at - offset;
}

}  // namespace

std::int64_t CopyFileRangeBuffered(int source, std::int64_t offset, int target,
                                   std::int64_t count) {
  if (source < 0 || target < 0 || offset < 0 || count <= 0) return 0;
  const auto size = static_cast<size_t>(std::min(count, kRangeCopyBufferBytes));
  std::unique_ptr<char[]> buffer(new char[size]);
  std::int64_t done = 0;
  while (done < count) {
    const std::int64_t piece = std::min(count - done, static_cast<std::int64_t>(size));
    const std::int64_t read = ReadDescriptorAt(source, buffer.get(), piece, offset + done);
    if (read <= 0) break;
    const std::int64_t written = WriteDescriptor(target, buffer.get(), read);
    done += written;
    if (written < read || read < piece) break;
  }
  return done;
}

// The range goes in stretches of data and of holes (SEEK_DATA, SEEK_HOLE,
// which move source's position: it is put back); a file system that cannot
// tell them apart reports the whole range as data.
std::int64_t CopyFileRange(int source, std::int64_t offset, int target, std::int64_t count) {
  if (source < 0 || target < 0 || offset < 0 || count <= 0) return 0;
  struct stat status {};
  if (::fstat(source, &status) != 0) return 0;
  const std::int64_t end = std::min<std::int64_t>(offset + count, status.st_size);
  const off_t position = ::lseek(source, 0, SEEK_CUR);
  const bool keepHoles = position >= 0 && AppendsAtEnd(target);
  const std::int64_t copied = CopyStretches(source, offset, end, target, keepHoles);
  if (keepHoles) ::lseek(source, position, SEEK_SET);
  return copied;
}

}  // namespace ostrinel
