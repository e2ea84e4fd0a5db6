#include "FullViewFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

bool CreatePrivateFolder(const std::string& folder, std::string* error) {
  if (folder.empty()) {
    if (error != nullptr) *error = "no folder for the full-view file";
    return false;
  }
  // Each prefix ending before a "/" is a folder above; the whole path comes last.
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string path = folder.substr(0, end);
    if (!path.empty() && ::mkdir(path.c_str(), 0700) != 0) {
      const int mkdir_errno = errno;
      // A folder that exists may answer EACCES or EROFS rather than EEXIST.
      if (mkdir_errno != EEXIST && !IsDirectory(path)) {
        if (error != nullptr) *error = "cannot create " + path + ": " + std::strerror(mkdir_errno);
        return false;
      }
    }
    if (end == std::string::npos) break;
  }
  if (IsDirectory(folder)) return true;
  if (error != nullptr) *error = "cannot create " + folder + ": not a directory";
  return false;
}

}  // namespace ostrinel
