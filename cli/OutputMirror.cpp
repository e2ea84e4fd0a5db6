#include "OutputMirror.h"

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
      taken.emplace(path, &file.name);
    }
    targets.push_back(std::move(target));
  }
  return targets;
}

bool CreateParentFolders(const std::string& path, std::string* error) {
  const fs::path parent = fs::path(path).parent_path();
  if (parent.empty()) return true;
  std::error_code failure;
  fs::create_directories(parent, failure);
  if (!failure) return true;
  *error = "cannot create " + parent.string() + ": " + failure.message();
  return false;
}

}  // namespace ostrinel
