#include "FullViewFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ostrinel {
namespace {

bool IsAbsolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

bool IsDirectory(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The home folder of the user running the program, from the user database.
std::string DatabaseHome() {
  std::vector<char> buffer(16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr) {
    return std::string();
  }
  return found->pw_dir;
}

}  // namespace

std::string FullViewFolder(const char* xdg_cache_home, const char* home) {
  // Relative values are ignored, as the XDG base directory rules ask.
  if (IsAbsolute(xdg_cache_home)) return std::string(xdg_cache_home) + "/ostrinel";
  if (IsAbsolute(home)) return std::string(home) + "/.cache/ostrinel";
  return std::string();
}

std::string DefaultFullViewFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') {
    return FullViewFolder(std::getenv("XDG_CACHE_HOME"), home);
  }
  const std::string database_home = DatabaseHome();
  return FullViewFolder(std::getenv("XDG_CACHE_HOME"),
                        database_home.empty() ? nullptr : database_home.c_str());
}

FileDescriptor OpenPrivateFolder(const std::string& folder, std::string* error) {
  if (folder.empty()) {
    *error = "no folder for the full-view file";
    return FileDescriptor();
  }
  // Each prefix ending before a "/" is a folder above; the whole path comes last.
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string path = folder.substr(0, end);
    if (!path.empty() && ::mkdir(path.c_str(), 0700) != 0) {
      const int mkdir_errno = errno;
      // A folder that exists may answer EACCES or EROFS rather than EEXIST.
      if (mkdir_errno != EEXIST && !IsDirectory(path)) {
        *error = "cannot create " + path + ": " + std::strerror(mkdir_errno);
        return FileDescriptor();
      }
    }
    if (end == std::string::npos) break;
  }
  FileDescriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!opened.valid()) {
    // A link is refused: it could lead the file to a folder of anybody's choosing.
    const int open_errno = errno;
    struct stat status {};
    const bool link = ::lstat(folder.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
    *error = link                    ? "cannot use " + folder + ": it is a symbolic link"
             : open_errno == ENOTDIR ? "cannot create " + folder + ": not a directory"
                                     : "cannot open " + folder + ": " + std::strerror(open_errno);
    return FileDescriptor();
  }
  if (!CheckPrivateFolder(opened.get(), folder, error)) return FileDescriptor();
  return opened;
}

bool CheckPrivateFolder(int folder_fd, const std::string& folder, std::string* error) {
  struct stat status {};
  if (::fstat(folder_fd, &status) != 0 || !S_ISDIR(status.st_mode)) {
    *error = "cannot use " + folder + ": not a directory";
    return false;
  }
  if (status.st_uid != ::geteuid()) {
    *error = "cannot use " + folder + ": it belongs to another user";
    return false;
  }
  if ((status.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    *error = "cannot use " + folder + ": other users may use it (mode " + mode + ")";
    return false;
  }
  return true;
}

}  // namespace ostrinel
