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
// link stays a link and the file it names gets the new content. When the
// target exists, the new file is created open to its creator alone (mode
// 0600), so that nobody who could not read the target can open it while it
// is written; Commit then gives it the target's owner and group, its access
// control attributes (ACLs, security labels; see VovovODEAccessControl.h)
// and last its mode bits, and only then renames it. Where the owner cannot
// be given (a user other than root saving over another user's file), the new
// file is its creator's but keeps the target's group when its creator is in
// that group; OwnerKept and GroupKept say which. A new file where nothing
// was is created as any new file is, under the umask or the folder's default
// ACL.
class TVovovODEReplacementFile final : public TVovovODEStream {
 public:
  // The replacement for the file named target, or nil when no new file can
  // be made in the target's folder (missing or read-only folder, a target
  // that is a folder, a link chain that does not end).
  static std::unique_ptr<TVovovODEReplacementFile> Create(const std::u16string& target);
  ~TVovovODEReplacementFile() override;

  std::int64_t Read(void* buffer, std::int64_t count) override;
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

  // After Commit: false when the target existed and the new file could not
  // be given its owner (respectively group). True before.
  bool OwnerKept() const { return ownerKept_; }
  bool GroupKept() const { return groupKept_; }

  // The path of the new file while it exists.
  const std::string& TemporaryPath() const { return temporaryPath_; }

 private:
  TVovovODEReplacementFile(int handle, std::string temporaryPath, std::string targetPath);
  void Discard();
  // Gives the new file the access of the file at target as Commit says; false
  // when an access control attribute could not be copied.
  bool TakeAccessOf(const std::string& target);
  void TakeOwnership(const struct stat& target);

  int handle_;
  bool ownerKept_ = true;
  bool groupKept_ = true;
  std::string temporaryPath_;
  std::string targetPath_;
};

}  // namespace ostrinel
