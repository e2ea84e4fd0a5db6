#pragma once

#include <string>
#include <vector>

#include "MetadataEngine.h"

namespace ostrinel {

// The extended attributes of the file at path (a symbolic link is followed, as the
// rewrite follows it): one "file-xattr" finding each, where "file", detail the
// attribute's name and the size of its value, for example
// "user.xdg.origin.url (37 bytes)". Browsers and download tools store where a file
// came from there; a rewrite leaves them behind, as the new file has none. The
// attributes that control access (ACLs, security labels) are not listed: a rewrite
// gives them to the new file. Empty when the file has none or they cannot be listed.
std::vector<MetadataFinding> ListExtendedAttributes(const std::string& path);

}  // namespace ostrinel
