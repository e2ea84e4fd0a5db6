#include "RunFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "FullViewFolder.h"

namespace ostrinel {

RunFolder::~RunFolder() {
  if (path_.empty()) return;
  std::error_code ignored;  // a folder left behind in the cache does no harm
  std::filesystem::remove_all(path_, ignored);
}

const std::string& RunFolder::Path() {
  if (tried_) return path_;
  tried_ = true;
  std::string error;
  if (!CreatePrivateFolder(base_, &error)) return path_;
  std::string pattern = base_ + "/run-XXXXXX";
  // mkdtemp makes the folder with mode 0700.
  if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  return path_;
}

}  // namespace ostrinel
