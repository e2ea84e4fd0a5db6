#include "RunFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "FileDescriptor.h"
#include "FullViewFolder.h"

namespace ostrinel {
namespace {

constexpr std::string_view kRunPrefix = "run-";
// mkdtemp's tag at the end of each name.
constexpr std::size_t kTagBytes = 6;
// Bytes of the machine's name kept in a folder name (a host name has at most 64).
constexpr std::size_t kMaxHostBytes = 64;
// Names looked at in one folder, so that a folder grown without end costs a bounded
// sweep; a cache folder of this program holds a handful.
constexpr std::size_t kMaxNamesLooked = 100000;

// The machine's name as it goes into a folder name: letters, digits and dots as they
// are, anything else (the '-' that parts the fields among it) as '_'.
std::string HostTag() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "host";
  std::string tag;
  for (std::size_t i = 0; name[i] != '\0' && tag.size() < kMaxHostBytes; ++i) {
    const char c = name[i];
    const bool kept =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
    tag += kept ? c : '_';
  }
  return tag;
}

// The process that made the run folder called name on the machine host; 0 for a name
// that is no run folder's, or one of another machine (whose processes this one cannot
// see: a home folder shared over the network).
pid_t MakerOf(std::string_view name, const std::string& host) {
  if (!name.starts_with(kRunPrefix)) return 0;
  name.remove_prefix(kRunPrefix.size());
  pid_t pid = 0;
  std::size_t digits = 0;
  for (; digits < name.size() && name[digits] >= '0' && name[digits] <= '9'; ++digits) {
    if (pid > (std::numeric_limits<pid_t>::max() - 9) / 10) return 0;
    pid = pid * 10 + (name[digits] - '0');
  }
  if (digits == 0 || digits == name.size() || name[digits] != '-') return 0;
  name.remove_prefix(digits + 1);
  const bool ours = name.size() == host.size() + 1 + kTagBytes && name.starts_with(host) &&
                    name[host.size()] == '-';
  return ours ? pid : 0;
}

// A process that answers ESRCH does not exist; EPERM means it does (another user's).
bool IsGone(pid_t pid) {
  return pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The names in the open folder dir_fd but "." and "..", at most kMaxNamesLooked. They
// are read whole before any is removed: a folder read while it changes may skip names.
std::vector<std::string> NamesIn(int dir_fd) {
  std::vector<std::string> names;
  const int listed = ::dup(dir_fd);  // fdopendir takes its descriptor
  DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
  if (listing == nullptr) {
    if (listed >= 0) ::close(listed);
    return names;
  }
  ::rewinddir(listing);
  for (const dirent* entry = ::readdir(listing); entry != nullptr && names.size() < kMaxNamesLooked;
       entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(listing);
  return names;
}

// Removes the run folder called name in the open folder base_fd, with the files in it,
// when it is a folder (not a link to one) that belongs to the user. A run folder holds
// no folders; one found there stays, and the run folder with it.
void RemoveRunFolder(int base_fd, const std::string& name) {
  const FileDescriptor folder(
      ::openat(base_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  if (!folder.valid() || ::fstat(folder.get(), &status) != 0 || status.st_uid != ::geteuid()) {
    return;
  }
  for (const std::string& entry : NamesIn(folder.get())) {
    ::unlinkat(folder.get(), entry.c_str(), 0);
  }
  ::unlinkat(base_fd, name.c_str(), AT_REMOVEDIR);
}

FileDescriptor OpenFolder(const std::string& path) {
  return FileDescriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

}  // namespace

RunFolder::~RunFolder() {
  if (path_.empty()) return;
  const FileDescriptor base = OpenFolder(base_);
  if (base.valid()) RemoveRunFolder(base.get(), path_.substr(path_.rfind('/') + 1));
}

std::string RunFolder::Path(std::string* error) {
  if (!path_.empty()) return path_;
  if (!OpenPrivateFolder(base_, error).valid()) return std::string();
  RemoveStaleRunFolders(base_);
  // mkdtemp makes the folder with mode 0700; the base is private, so nobody else can
  // have put anything under its name.
  std::string pattern = base_ + "/" + RunFolderPrefix(::getpid()) + std::string(kTagBytes, 'X');
  if (::mkdtemp(pattern.data()) == nullptr) {
    *error = "cannot create a folder in " + base_ + ": " + std::strerror(errno);
    return std::string();
  }
  path_ = pattern;
  return path_;
}

void RemoveStaleRunFolders(const std::string& base) {
  const FileDescriptor dir = OpenFolder(base);
  std::string not_private;
  if (!dir.valid() || !CheckPrivateFolder(dir.get(), base, &not_private)) return;
  const std::string host = HostTag();
  for (const std::string& name : NamesIn(dir.get())) {
    if (IsGone(MakerOf(name, host))) RemoveRunFolder(dir.get(), name);
  }
}

std::string RunFolderPrefix(pid_t pid) {
  return std::string(kRunPrefix) + std::to_string(pid) + "-" + HostTag() + "-";
}

}  // namespace ostrinel
