#pragma once

#include <sys/types.h>

#include <string>

namespace ostrinel {

// A folder of this process's own below a base folder (the per-user cache folder),
// for the window's full-view file: base/run-PID-HOST-XXXXXX. Its name tells which
// process on which machine made it, so that a later run can tell when the process
// that made it is gone (RemoveStaleRunFolders); two windows side by side each have
// their own. Made on first use, private to the user; removed with what it holds when
// the object goes.
class RunFolder {
 public:
  explicit RunFolder(std::string base) : base_(std::move(base)) {}
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // The folder. The first call makes the base when missing, checks that it is the
  // user's own (OpenPrivateFolder), removes the stale run folders in it and makes
  // this one. Empty, with *error naming the folder and why, when that fails; a later
  // call tries again.
  std::string Path(std::string* error);

 private:
  std::string base_;
  std::string path_;
};

// Removes each folder below base that a RunFolder of a process now gone left behind
// (the program was killed, or the machine stopped): one named for this machine and a
// process that no longer exists, and that belongs to the user. Links are never
// followed, a base that is not private is not looked into, and what cannot be
// removed stays.
void RemoveStaleRunFolders(const std::string& base);

// The start of the name of a run folder of process pid made on this machine, up to
// the tag that makes it unique: "run-PID-HOST-".
std::string RunFolderPrefix(pid_t pid);

}  // namespace ostrinel
