#include "VovovODELinkRule.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ostrinel {
namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// The kernel's may_follow_link, which also compares with the file system
// user (here the effective one: the engine never sets another).
bool MayFollowLink(const struct stat& link, const struct stat& folder, uid_t caller) {
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == caller || link.st_uid == folder.st_uid;
}

// The folder is looked at through any links above it, as the kernel finds
// the link's parent when it walks the path.
std::string LinkRefusal(const std::string& path) {
  struct stat link;
  struct stat folder;
  if (::lstat(path.c_str(), &link) != 0 || ::stat(FolderOf(path).c_str(), &folder) != 0) {
    return path + ": not followed: " + std::strerror(errno);
  }
  if (MayFollowLink(link, folder, ::geteuid())) return std::string();
  return path +
         ": not followed: a symbolic link of another user in a folder that all may write to "
         "(sticky)";
}

}  // namespace ostrinel
