/*
 * Opens a file named by UTF-16 text through POSIX calls and streams over its descriptor. The
 * constructor turns the mode into open flags and the name into a native one, opens the file and
 * throws if any step fails, so a constructed stream starts with a valid descriptor. The stream
 * owns that descriptor until its destructor closes it.
 */
#include "VovovODEWideFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "VovovODEDescriptorIO.h"
#include "VovovODENativeFileName.h"

namespace ostrinel {

static_assert(sizeof(off_t) == 8, "file offsets must be 64-bit");

namespace {

// The open flags for mode, or nothing when the mode is invalid.
std::optional<int> OpenFlags(std::uint16_t mode) {
  // This must come first: 0xFFFF has sharing bits of 0xF0 and an access value of 3, which the
  // checks below reject.
  if (mode == TVovovODEWideFileStream::kModeCreate) return O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC;
  if ((mode & 0xF0) > TVovovODEWideFileStream::kShareReadWrite) return std::nullopt;
  // Mode 0x42 passes the sharing check with 0x40 and opens with O_RDWR; bits 2-3 and 8-15 are
  // ignored.
  switch (mode & 0x03) {
    case TVovovODEWideFileStream::kModeRead:
      return O_RDONLY | O_CLOEXEC;
    case TVovovODEWideFileStream::kModeWrite:
      return O_WRONLY | O_CLOEXEC;
    case TVovovODEWideFileStream::kModeReadWrite:
      return O_RDWR | O_CLOEXEC;
    default:
      return std::nullopt;
  }
}

int OpenNative(const std::u16string& file_name, std::uint16_t mode) {
  const std::optional<int> flags = OpenFlags(mode);
  const std::optional<std::string> name = NativeFileName(file_name);
  // Both results are checked before the open, so a bad name cannot create or truncate anything.
  if (!flags || !name) return -1;
  int handle;
  do {
    handle = ::open(name->c_str(), *flags, 0644);
  } while (handle < 0 && errno == EINTR);
  if (handle < 0) return -1;
  // A directory opens for reading on POSIX but is no file to stream.
  struct stat info;
  if (::fstat(handle, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(handle);
    return -1;
  }
  return handle;
}

}  // namespace

TVovovODEWideFileStream::TVovovODEWideFileStream(const std::u16string& file_name,
                                                 std::uint16_t mode)
    : handle_(OpenNative(file_name, mode)) {
  // A destructor does not run when its constructor throws, so OpenNative has to close the
  // descriptor itself on its failure paths.
  if (handle_ < 0) throw EVovovODEFileCreateError();
}

TVovovODEWideFileStream::~TVovovODEWideFileStream() {
  if (handle_ >= 0) ::close(handle_);
}

std::int64_t TVovovODEWideFileStream::Read(void* buffer, std::int64_t count) {
  return ReadDescriptor(handle_, buffer, count);
}

std::int64_t TVovovODEWideFileStream::Write(const void* buffer, std::int64_t count) {
  return WriteDescriptor(handle_, buffer, count);
}

std::int64_t TVovovODEWideFileStream::Seek(std::int64_t offset, TVovovODESeekOrigin origin) {
  return SeekDescriptor(handle_, offset, origin);
}

}  // namespace ostrinel
