#include "VovovODEReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>

#include "VovovODEAccessControl.h"
#include "VovovODEDescriptorIO.h"
#include "VovovODENativeFileName.h"
#include "VovovODERandomTag.h"

namespace ostrinel {
namespace {

// Longer link chains are taken as loops, as the kernel takes them.
constexpr int kMaxLinkHops = 40;
// Attempts at a free temporary name; a clash needs two equal random tags.
constexpr int kMaxNameAttempts = 16;
// The target's name is cut to this many bytes inside the temporary name, so
// that the prefix and the tag still fit a file name of 255 bytes.
constexpr size_t kMaxBaseInTemporaryName = 200;

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path that path's chain of symbolic links ends at (path itself when it
// is no link, also when nothing exists there yet); nothing for a loop.
std::optional<std::string> FollowLinks(std::string path) {
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return std::nullopt;
    target.resize(static_cast<size_t>(n));
    path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
  }
  return std::nullopt;
}

// Makes the renamed entry itself durable; file systems that cannot sync a
// folder still keep the rename, so a failure here is not a failed save.
void SyncFolder(const std::string& folder) {
  int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return;
  ::fsync(handle);
  ::close(handle);
}

}  // namespace

std::unique_ptr<TVovovODEReplacementFile> TVovovODEReplacementFile::Create(
    const std::u16string& target) {
  std::optional<std::string> native = NativeFileName(target);
  if (!native || native->empty()) return nullptr;
  std::optional<std::string> path = FollowLinks(*native);
  if (!path) return nullptr;
  struct stat info;
  bool exists = ::stat(path->c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) return nullptr;
  std::string prefix =
      FolderOf(*path) + "/." + BaseOf(*path).substr(0, kMaxBaseInTemporaryName) + ".";
  // Over a file, private until Commit gives it the target's access; a new
  // file is made as the umask or the folder's default ACL say.
  const mode_t mode = exists ? 0600 : 0666;
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    std::string temporary = prefix + MakeRandomTag() + ".tmp";
    int handle = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (handle >= 0) {
      return std::unique_ptr<TVovovODEReplacementFile>(
          new TVovovODEReplacementFile(handle, std::move(temporary), std::move(*path)));
    }
    if (errno != EEXIST && errno != EINTR) return nullptr;
  }
  return nullptr;
}

TVovovODEReplacementFile::TVovovODEReplacementFile(int handle, std::string temporaryPath,
                                                   std::string targetPath)
    : handle_(handle),
      temporaryPath_(std::move(temporaryPath)),
      targetPath_(std::move(targetPath)) {}

TVovovODEReplacementFile::~TVovovODEReplacementFile() {
  Discard();
}

std::int64_t TVovovODEReplacementFile::Read(void* buffer, std::int64_t count) {
  return ReadDescriptor(handle_, buffer, count);
}

std::int64_t TVovovODEReplacementFile::Write(const void* buffer, std::int64_t count) {
  return WriteDescriptor(handle_, buffer, count);
}

std::int64_t TVovovODEReplacementFile::Seek(std::int64_t offset, TVovovODESeekOrigin origin) {
  return SeekDescriptor(handle_, offset, origin);
}

bool TVovovODEReplacementFile::Commit() {
  if (handle_ < 0) return false;
  bool ok = TakeAccessOf(targetPath_) && ::fsync(handle_) == 0;
  // The result of close counts: some file systems report write errors only
  // there. It is not retried; on Linux the handle is gone either way.
  ok = ::close(handle_) == 0 && ok;
  handle_ = -1;
  if (!ok || ::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) {
    Discard();
    return false;
  }
  temporaryPath_.clear();
  SyncFolder(FolderOf(targetPath_));
  return true;
}

// The target is looked at now, not when the new file was made: what counts is
// the access of the file that the rename replaces. The owner goes first (a
// change of owner clears set-id bits), the mode last (an ACL rewrites the
// group bits; the target's mode and ACL agree, so either order ends alike).
// Owner and mode are best effort: a file system without them (FAT) leaves the
// new file private, never wider than the target.
bool TVovovODEReplacementFile::TakeAccessOf(const std::string& target) {
  struct stat info;
  if (::lstat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
  TakeOwnership(info);
  if (!CopyAccessControl(target, handle_)) return false;
  // Set-id bits are kept only for the same owner and group: they would lend
  // the rights of whoever now owns the file.
  const mode_t bits = ownerKept_ && groupKept_ ? 07777 : 0777;
  ::fchmod(handle_, info.st_mode & bits);
  return true;
}

// A user other than root may not give a file away, but may give it a group
// they are in: a team's shared file then stays in the team's group.
void TVovovODEReplacementFile::TakeOwnership(const struct stat& target) {
  struct stat made;
  if (::fstat(handle_, &made) != 0) {
    ownerKept_ = groupKept_ = false;
    return;
  }
  ownerKept_ = made.st_uid == target.st_uid;
  groupKept_ = made.st_gid == target.st_gid;
  if (ownerKept_ && groupKept_) return;
  if (::fchown(handle_, target.st_uid, target.st_gid) == 0) {
    ownerKept_ = groupKept_ = true;
    return;
  }
  if (!groupKept_ && ::fchown(handle_, static_cast<uid_t>(-1), target.st_gid) == 0) {
    groupKept_ = true;
  }
}

void TVovovODEReplacementFile::Discard() {
  if (handle_ >= 0) ::close(handle_);
  handle_ = -1;
  if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
  temporaryPath_.clear();
}

}  // namespace ostrinel
