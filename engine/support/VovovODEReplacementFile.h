#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

#include "VovovODEStream.h"

namespace ostrinel {

// A stream that writes the new content of a file without touching the file
// until the content is complete: it writes a new file beside the target,
// under a unique name, and Commit puts it in the target's place in one
// rename. Until then the target keeps every byte; a replacement file that is
// destroyed without a successful Commit removes its file.
//
// A target that is a symbolic link is followed (to its last link), so the
// link stays a link and the file it names gets the new content; each link
// of the chain only where the kernel's fs.protected_symlinks rule lets the
// caller follow it (VovovODELinkRule.h), else the target is refused. The
// new file is made, and renamed, in the folder as it was opened when the
// replacement was created.
//
// When the target exists, the new file is created open to its creator alone (mode
// 0600), so that nobody who could not read the target can open it while it
// is written; Commit then gives it the target's owner and group, its access
// control attributes (ACLs, security labels; see VovovODEAccessControl.h)
// and last its mode bits, and only then renames it. Where the owner cannot
// be given (a user other than root saving over another user's file), the new
// file is its creator's but keeps the target's group when its creator is in
// that group; OwnerKept and GroupKept say which. A new file where nothing
// was is created as any new file is, under the umask or the folder's default
// ACL, and with no bit that the options' NewFileBits lack.
struct TVovovODEReplacementOptions {
  // The target itself must not be a symbolic link: one is refused, not
  // followed (for a name whose folders the caller opened without following
  // links, so that the check and the write agree).
  bool RefuseLink = false;
  // The permission bits a new file (where nothing was) gets at most; the
  // umask or the folder's default ACL take more away. A copy of a file
  // passes that file's bits, so that the copy is no more open than it.
  mode_t NewFileBits = 0666;
};

class TVovovODEReplacementFile final : public TVovovODEStream {
 public:
  // The replacement for the file named target, or nil when no new file can
  // be made in the target's folder (missing or read-only folder, a target
  // that is a folder, a link chain that does not end or that the link rule
  // refuses, a link where options refuse one). On nil, failure (when given)
  // says why for people: the path and the system's reason ("/a/x.pdf:
  // Permission denied"), or the refusal naming the link.
  static std::unique_ptr<TVovovODEReplacementFile> Create(
      const std::u16string& target, const TVovovODEReplacementOptions& options,
      std::string* failure);
  static std::unique_ptr<TVovovODEReplacementFile> Create(const std::u16string& target) {
    return Create(target, TVovovODEReplacementOptions(), nullptr);
  }
  ~TVovovODEReplacementFile() override;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  // A write that falls short notes the system's reason (see Failure).
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TVovovODESeekOrigin origin) override;
  // The new file's descriptor until Commit, -1 after.
  int Handle() const override { return handle_; }

  // Gives the new file the access of the file it replaces (see above), flushes
  // the written content to the disk, closes the new file and renames it over
  // the target. True when all of that succeeded; false leaves the target as
  // it was and removes the new file. An owner or mode that the file system
  // refuses does not fail it (the new file then stays more private than the
  // target); an access control attribute that cannot be copied does. Once
  // called, the stream takes no more writes.
  bool Commit();

  // Why a write or Commit failed, for people: the target's path and the
  // system's reason ("/a/x.pdf: No space left on device"), the first one
  // noted; empty while none failed.
  const std::string& Failure() const { return failure_; }
  // Notes error (an errno value) as the reason the content could not be
  // written, for writes that went past Write (a kernel copy into Handle()).
  // Only the errors a disk gives for a write it refuses count; others, and a
  // reason noted before, leave Failure as it is.
  void NoteWriteError(int error);

  // After Commit: false when the target existed and the new file could not
  // be given its owner (respectively group). True before.
  bool OwnerKept() const { return ownerKept_; }
  bool GroupKept() const { return groupKept_; }

  // The path of the new file while it exists.
  const std::string& TemporaryPath() const { return temporaryPath_; }

 private:
  TVovovODEReplacementFile(int folder, int handle, std::string temporaryName,
                           std::string targetPath);
  void Discard();
  // Sets Failure to the target's path and error's text, unless it is set.
  void NoteFailure(int error);
  // Gives the new file the access of the file it replaces as Commit says;
  // false, with Failure, when an access control attribute could not be
  // copied.
  bool TakeAccessOfTarget();
  void TakeOwnership(const struct stat& target);

  int folder_;  // the target's folder, opened once by Create (O_PATH)
  int handle_;
  bool ownerKept_ = true;
  bool groupKept_ = true;
  std::string temporaryName_;  // in folder_; empty once renamed or removed
  std::string temporaryPath_;
  std::string targetPath_;
  std::string baseName_;  // the target's name in folder_
  std::string failure_;
};

}  // namespace ostrinel
