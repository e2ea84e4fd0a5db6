#include "support/VovovODEAccessControl.h"

#include <sys/xattr.h>

#include <cerrno>
#include <optional>
#include <vector>

namespace ostrinel {
namespace {

// Linux lists at most this many bytes of names (XATTR_LIST_MAX) and holds at
// most this many bytes in one value (XATTR_SIZE_MAX).
constexpr size_t kMaxNameListBytes = 65536;
constexpr size_t kMaxValueBytes = 65536;

constexpr std::string_view kAclPrefix = "system.posix_acl_";
constexpr std::string_view kSecurityPrefix = "security.";
constexpr std::string_view kNotAccess[] = {"security.ima", "security.evm", "security.capability"};

// The names in a list as listxattr gives it (each ended by a NUL).
std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  for (size_t start = 0; start < list.size();) {
    size_t end = list.find('\0', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// The attribute names of the file at path, or of the open file when path is
// null; nothing when they cannot be listed. A file system without extended
// attributes has none.
std::optional<std::vector<std::string>> Names(const char* path, int handle) {
  std::string list(kMaxNameListBytes, '\0');
  const ssize_t size = path != nullptr ? ::llistxattr(path, list.data(), list.size())
                                       : ::flistxattr(handle, list.data(), list.size());
  if (size < 0) {
    if (errno == ENOTSUP) return std::vector<std::string>();
    return std::nullopt;
  }
  list.resize(static_cast<size_t>(size));
  return SplitNames(list);
}

bool IsIn(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& each : names) {
    if (each == name) return true;
  }
  return false;
}

// Copies one attribute from path to handle; true when the value is there.
bool CopyOne(const std::string& path, int handle, const std::string& name) {
  std::string value(kMaxValueBytes, '\0');
  const ssize_t size = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
  if (size < 0) return false;
  value.resize(static_cast<size_t>(size));
  if (::fsetxattr(handle, name.c_str(), value.data(), value.size(), 0) == 0) return true;
  // A label the caller may not set is still fine when the new file has it already.
  std::string present(value.size() + 1, '\0');
  const ssize_t got = ::fgetxattr(handle, name.c_str(), present.data(), present.size());
  return got == size && present.compare(0, value.size(), value) == 0;
}

}  // namespace

bool IsAccessControlAttribute(std::string_view name) {
  for (std::string_view excluded : kNotAccess) {
    if (name == excluded) return false;
  }
  return name.starts_with(kAclPrefix) || name.starts_with(kSecurityPrefix);
}

bool CopyAccessControl(const std::string& path, int handle) {
  const std::optional<std::vector<std::string>> from = Names(path.c_str(), -1);
  const std::optional<std::vector<std::string>> to = Names(nullptr, handle);
  if (!from || !to) return false;
  for (const std::string& name : *from) {
    if (IsAccessControlAttribute(name) && !CopyOne(path, handle, name)) return false;
  }
  for (const std::string& name : *to) {
    if (!IsAccessControlAttribute(name) || IsIn(*from, name)) continue;
    if (::fremovexattr(handle, name.c_str()) != 0 && errno != ENODATA) return false;
  }
  return true;
}

}  // namespace ostrinel
