#include "ExtendedAttributes.h"

#include <sys/xattr.h>

#include "support/VovovODEAccessControl.h"

namespace ostrinel {
namespace {

// Linux lists at most this many bytes of names (XATTR_LIST_MAX); a larger answer is
// not to be trusted for an allocation.
constexpr ssize_t kMaxNameListBytes = 65536;

}  // namespace

std::vector<MetadataFinding> ListExtendedAttributes(const std::string& path) {
  std::vector<MetadataFinding> findings;
  const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
  if (size <= 0 || size > kMaxNameListBytes) return findings;
  std::string names(static_cast<std::size_t>(size), '\0');
  const ssize_t got = ::listxattr(path.c_str(), names.data(), names.size());
  if (got <= 0) return findings;
  names.resize(static_cast<std::size_t>(got));
  std::size_t start = 0;
  while (start < names.size()) {
    std::size_t end = names.find('\0', start);
    if (end == std::string::npos) end = names.size();
    const std::string name = names.substr(start, end - start);
    start = end + 1;
    // Access control (ACLs, security labels) moves to the new file; see
    // support/VovovODEAccessControl.h.
    if (name.empty() || IsAccessControlAttribute(name)) continue;
    const ssize_t value_size = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
    std::string detail = name;
    if (value_size >= 0) detail += " (" + std::to_string(value_size) + " bytes)";
    findings.push_back({"file-xattr", "file", detail, Removal::kByRewrite});
  }
  return findings;
}

}  // namespace ostrinel
