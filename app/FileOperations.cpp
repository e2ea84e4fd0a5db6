/*
 * Small POSIX helpers that write text to files and answer questions about a path. WriteTextFile
 * opens the file, sends the text through WriteAll and turns errno into a message. The query
 * functions each make a fresh stat call or only inspect the name, and share no state.
 */
#include "FileOperations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ostrinel {
namespace {

std::string Failure(const std::string& name, int error_number) {
  return "cannot write " + name + ": " + std::strerror(error_number);
}

}  // namespace

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // If write takes 6 of 10 bytes, the next call starts at offset 6 and asks for the remaining 4.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteTextFile(const std::string& text, const std::string& name, std::string* error) {
  // Mode 0600 applies only when the file is created; an existing file is emptied but keeps its
  // mode.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error != nullptr) *error = Failure(name, errno);
    return false;
  }
  const bool written = WriteAll(fd, text);
  // Saved before close, which may overwrite errno and hide why the write failed.
  const int write_errno = errno;
  // A close can report a failed write-back (NFS, full disk), so its answer counts too.
  const bool closed = ::close(fd) == 0;
  if (written && closed) return true;
  if (error != nullptr) *error = Failure(name, written ? errno : write_errno);
  return false;
}

bool ClearFileAttributes(const std::string& name) {
  struct stat status;
  return ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<FileOwner> OwnerOf(const std::string& name) {
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0) return std::nullopt;
  return FileOwner{status.st_uid, status.st_gid};
}

std::string GetFileExtension(const std::string& name) {
  // Whichever of "." and "/" comes last decides: "a.tar.gz" gives "gz", and "a." gives the empty
  // text.
  const std::size_t last = name.find_last_of("./");
  if (last == std::string::npos || name[last] != '.') return std::string();
  return name.substr(last + 1);
}

bool IsExistingDirectory(const std::string& name) {
  struct stat status;
  return ::stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

long HardLinkCount(const std::string& name) {
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0) return 0;
  return static_cast<long>(status.st_nlink);
}

}  // namespace ostrinel
