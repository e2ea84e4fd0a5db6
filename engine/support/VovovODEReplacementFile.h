#pragma once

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
// target exists, the new file takes its owner and group, and its permission
// bits with write access for the owner added. Where the owner cannot be
// given (a user other than root saving over another user's file), the new
// file keeps its creator's, and OwnerKept says so.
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

  // Flushes the written content to the disk, closes the new file and renames
  // it over the target. True when all of that succeeded; false leaves the
  // target as it was and removes the new file. Once called, the stream takes
  // no more writes.
  bool Commit();

  // False when the target exists and the new file could not be given its
  // owner and group.
  bool OwnerKept() const { return ownerKept_; }

  // The path of the new file while it exists.
  const std::string& TemporaryPath() const { return temporaryPath_; }

 private:
  TVovovODEReplacementFile(int handle, std::string temporaryPath, std::string targetPath);
  void Discard();

  int handle_;
  bool ownerKept_ = true;
  std::string temporaryPath_;
  std::string targetPath_;
};

}  // namespace ostrinel
