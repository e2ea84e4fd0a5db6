#include "VovovODEReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include "VovovODEAccessControl.h"
#include "VovovODEDescriptorIO.h"
#include "VovovODELinkRule.h"
#include "VovovODENativeFileName.h"
#include "VovovODERandomTag.h"
#include "VovovODEStopRequest.h"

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

std::string Reason(const std::string& path, int error) {
  return path + ": " + std::strerror(error);
}

// The path that path's chain of symbolic links ends at (path itself when it
// is no link, also when nothing exists there yet); nothing, with *failure,
// for a loop or a link that the link rule does not let the caller follow.
std::optional<std::string> FollowLinks(std::string path, std::string* failure) {
  const std::string start = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    *failure = LinkRefusal(path);
    if (!failure->empty()) return std::nullopt;
    std::string target(PATH_MAX, '\0');
    ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) {
      *failure = Reason(path, n < 0 ? errno : ENAMETOOLONG);
      return std::nullopt;
    }
    target.resize(static_cast<size_t>(n));
    path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
  }
  *failure = Reason(start, ELOOP);
  return std::nullopt;
}

// Empty when a replacement of the entry name in folder may be made; else
// why not. What is there now is looked at without following a link.
std::string RefusalOfEntry(int folder, const std::string& name, const std::string& path,
                           bool refuseLink, bool* exists) {
  *exists = false;
  if (name.empty() || name == "." || name == "..") return Reason(path, EISDIR);
  struct stat info;
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return std::string();
  *exists = true;
  if (S_ISREG(info.st_mode)) return std::string();
  if (S_ISDIR(info.st_mode)) return Reason(path, EISDIR);
  // Only reached with refuseLink or when a link appeared after FollowLinks.
  if (S_ISLNK(info.st_mode) && refuseLink) {
    return path + ": is a symbolic link; nothing is written through it";
  }
  return path + ": not a regular file";
}

// Makes the renamed entry itself durable; file systems that cannot sync a
// folder still keep the rename, so a failure here is not a failed save.
void SyncFolder(int folder) {
  int handle = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return;
  ::fsync(handle);
  ::close(handle);
}

// A new file under a free temporary name in folder; -1, with *failure, when
// none can be made.
int CreateTemporary(int folder, const std::string& prefix, mode_t mode, std::string* name,
                    const std::string& path, std::string* failure) {
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    *name = prefix + MakeRandomTag() + ".tmp";
    int handle =
        ::openat(folder, name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (handle >= 0) return handle;
    if (errno != EEXIST && errno != EINTR) break;
  }
  *failure = Reason(path, errno);
  return -1;
}

}  // namespace

std::unique_ptr<TVovovODEReplacementFile> TVovovODEReplacementFile::Create(
    const std::u16string& target, const TVovovODEReplacementOptions& options,
    std::string* failure) {
  std::string unused;
  std::string& why = failure != nullptr ? *failure : unused;
  why.clear();
  std::optional<std::string> native = NativeFileName(target);
  if (!native || native->empty()) {
    why = "not a name the system takes (empty, or holding a NUL character)";
    return nullptr;
  }
  std::optional<std::string> path = options.RefuseLink ? native : FollowLinks(*native, &why);
  if (!path) return nullptr;
  const int folder = ::open(FolderOf(*path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    why = Reason(*path, errno);
    return nullptr;
  }
  const std::string base = BaseOf(*path);
  bool exists = false;
  why = RefusalOfEntry(folder, base, *path, options.RefuseLink, &exists);
  // Over a file, private until Commit gives it the target's access; a new
  // file is made as the umask or the folder's default ACL say, within the
  // bits the options allow.
  const mode_t mode = exists ? 0600 : (options.NewFileBits & 0666);
  const std::string prefix = "." + base.substr(0, kMaxBaseInTemporaryName) + ".";
  std::string name;
  const int handle = why.empty() ? CreateTemporary(folder, prefix, mode, &name, *path, &why) : -1;
  if (handle < 0) {
    ::close(folder);
    return nullptr;
  }
  return std::unique_ptr<TVovovODEReplacementFile>(
      new TVovovODEReplacementFile(folder, handle, std::move(name), std::move(*path)));
}

TVovovODEReplacementFile::TVovovODEReplacementFile(int folder, int handle,
                                                   std::string temporaryName,
                                                   std::string targetPath)
    : folder_(folder),
      handle_(handle),
      temporaryName_(std::move(temporaryName)),
      temporaryPath_(FolderOf(targetPath) + "/" + temporaryName_),
      targetPath_(std::move(targetPath)),
      baseName_(BaseOf(targetPath_)) {}

TVovovODEReplacementFile::~TVovovODEReplacementFile() {
  Discard();
  ::close(folder_);
}

std::int64_t TVovovODEReplacementFile::Read(void* buffer, std::int64_t count) {
  return ReadDescriptor(handle_, buffer, count);
}

// Once the program is asked to end, the save fails at its next write and the
// new file goes with the object: the target stays as it was.
std::int64_t TVovovODEReplacementFile::Write(const void* buffer, std::int64_t count) {
  if (StopRequested()) return 0;
  errno = 0;
  const std::int64_t written = WriteDescriptor(handle_, buffer, count);
  if (written != count) NoteFailure(errno != 0 ? errno : EIO);
  return written;
}

std::int64_t TVovovODEReplacementFile::Seek(std::int64_t offset, TVovovODESeekOrigin origin) {
  return SeekDescriptor(handle_, offset, origin);
}

void TVovovODEReplacementFile::NoteFailure(int error) {
  if (failure_.empty()) failure_ = Reason(targetPath_, error);
}

// The errors of a write that the disk refused; anything else in errno after
// a failed save may be left from a call that was handled on the way.
void TVovovODEReplacementFile::NoteWriteError(int error) {
  if (error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO) NoteFailure(error);
}

bool TVovovODEReplacementFile::Commit() {
  if (handle_ < 0) return false;
  bool ok = TakeAccessOfTarget();
  if (ok && ::fsync(handle_) != 0) {
    NoteFailure(errno);
    ok = false;
  }
  // The result of close counts: some file systems report write errors only
  // there. It is not retried; on Linux the handle is gone either way.
  if (::close(handle_) != 0 && ok) {
    NoteFailure(errno);
    ok = false;
  }
  handle_ = -1;
  if (ok && ::renameat(folder_, temporaryName_.c_str(), folder_, baseName_.c_str()) != 0) {
    NoteFailure(errno);
    ok = false;
  }
  if (!ok) {
    Discard();
    return false;
  }
  temporaryName_.clear();
  temporaryPath_.clear();
  SyncFolder(folder_);
  return true;
}

// The target is looked at now, not when the new file was made: what counts is
// the access of the file that the rename replaces. The owner goes first (a
// change of owner clears set-id bits), the mode last (an ACL rewrites the
// group bits; the target's mode and ACL agree, so either order ends alike).
// Owner and mode are best effort: a file system without them (FAT) leaves the
// new file private, never wider than the target.
bool TVovovODEReplacementFile::TakeAccessOfTarget() {
  struct stat info;
  if (::fstatat(folder_, baseName_.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(info.st_mode)) {
    return true;
  }
  TakeOwnership(info);
  errno = 0;
  if (!CopyAccessControl(targetPath_, handle_)) {
    if (!failure_.empty()) return false;
    failure_ = targetPath_ + ": its access control attributes could not be copied" +
               (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
  }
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
  if (!temporaryName_.empty()) ::unlinkat(folder_, temporaryName_.c_str(), 0);
  temporaryName_.clear();
  temporaryPath_.clear();
}

}  // namespace ostrinel
