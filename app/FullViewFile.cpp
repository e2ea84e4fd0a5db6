#include "FullViewFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "FileOperations.h"
#include "FullViewFolder.h"
#include "MetadataWorkflow.h"

namespace ostrinel {

bool WriteFullViewFile(const std::string& folder, const std::string& text, std::string* path,
                       std::string* error) {
  const FileDescriptor dir = OpenPrivateFolder(folder, error);
  if (!dir.valid()) return false;
  const std::string name(kFullViewFileName);
  const std::string file = folder + "/" + name;
  // unlinkat removes a link itself, never what it names. The folder is private: only
  // the user's own programs could take the name again before the exclusive create.
  if (::unlinkat(dir.get(), name.c_str(), 0) != 0 && errno != ENOENT) {
    *error = "cannot replace " + file + ": " + std::strerror(errno);
    return false;
  }
  const int out =
      ::openat(dir.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) {
    *error = "cannot write " + file + ": " + std::strerror(errno);
    return false;
  }
  const bool written = WriteAll(out, text);
  const int write_errno = errno;
  // A close can report a failed write-back (NFS, full disk), so its answer counts too.
  const bool closed = ::close(out) == 0;
  if (!written || !closed) {
    *error = "cannot write " + file + ": " + std::strerror(written ? errno : write_errno);
    ::unlinkat(dir.get(), name.c_str(), 0);
    return false;
  }
  *path = file;
  return true;
}

void RemoveFullViewFile(const std::string& path) {
  if (!path.empty()) ::unlink(path.c_str());
}

}  // namespace ostrinel
