#include "OutputMirror.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

namespace ostrinel {
namespace {

namespace fs = std::filesystem;

bool IsSameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

// A descriptor of a folder (O_PATH), closed when it goes.
class FolderHandle {
 public:
  explicit FolderHandle(int handle) : handle_(handle) {}
  ~FolderHandle() {
    if (handle_ >= 0) ::close(handle_);
  }
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;
  int get() const { return handle_; }
  void reset(int handle) {
    if (handle_ >= 0) ::close(handle_);
    handle_ = handle;
  }

 private:
  int handle_;
};

bool IsLinkIn(int folder, const std::string& name) {
  struct stat info;
  return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

std::string LinkRefusal(const std::string& shown, const std::string& folder) {
  return shown + " is a symbolic link; nothing is written through a link below " + folder;
}

// Enters the folder name below the one open in *at, creating it when it is missing;
// false with *error when it cannot or name is a symbolic link.
bool EnterLevel(FolderHandle* at, const std::string& name, const std::string& shown,
                const std::string& folder, std::string* error) {
  constexpr int kFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int failure = 0;
  if (::mkdirat(at->get(), name.c_str(), 0777) != 0 && errno != EEXIST) failure = errno;
  if (failure == 0) {
    const int next = ::openat(at->get(), name.c_str(), kFlags);
    if (next >= 0) {
      at->reset(next);
      return true;
    }
    failure = errno;
  }
  *error = IsLinkIn(at->get(), name) ? LinkRefusal(shown, folder)
                                     : "cannot create " + shown + ": " + std::strerror(failure);
  return false;
}

}  // namespace

std::vector<MirrorTarget> PlanMirror(const std::string& folder,
                                     const std::vector<BatchFile>& files) {
  std::vector<MirrorTarget> targets;
  std::map<std::string, const std::string*> taken;  // output path -> the file that has it
  for (const BatchFile& file : files) {
    MirrorTarget target;
    const std::string path = (fs::path(folder) / file.relative).lexically_normal().string();
    if (file.relative.empty()) {
      target.refusal = "its name leaves the folders it is in, so it has no place below " + folder;
    } else if (const auto found = taken.find(path); found != taken.end()) {
      target.refusal = path + " is already the output of " + *found->second;
    } else if (IsSameFile(path, file.name)) {
      target.refusal = path + " is the file itself; the original is left alone";
    } else {
      target.path = path;
      target.relative = fs::path(file.relative).lexically_normal().string();
      taken.emplace(path, &file.name);
    }
    targets.push_back(std::move(target));
  }
  return targets;
}

// The output folder is made as given (links in its own name followed); below it, each
// level is opened by its name in the level above, so no link is followed on the way.
bool CreateParentFolders(const std::string& folder, const std::string& relative,
                         std::string* error) {
  std::error_code failure;
  fs::create_directories(folder, failure);
  FolderHandle at(failure ? -1 : ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (at.get() < 0) {
    *error = "cannot create " + folder + ": " +
             (failure ? failure.message() : std::string(std::strerror(errno)));
    return false;
  }
  const fs::path name(relative);
  fs::path shown(folder);
  for (const fs::path& level : name.parent_path()) {
    shown /= level;
    if (!EnterLevel(&at, level.string(), shown.lexically_normal().string(), folder, error)) {
      return false;
    }
  }
  if (!IsLinkIn(at.get(), name.filename().string())) return true;
  *error = LinkRefusal((shown / name.filename()).lexically_normal().string(), folder);
  return false;
}

}  // namespace ostrinel
