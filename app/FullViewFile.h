#pragma once

#include <string>

namespace ostrinel {

// Writes text as the full-view file (kFullViewFileName) in folder, which is made
// and checked as OpenPrivateFolder says. Whatever has that name already (a file of an
// earlier open, or a link) is removed first, never followed; the new file is created
// afresh (O_EXCL, O_NOFOLLOW) with mode 0600, so it is nobody's but the user's. Sets
// *path to the file's path. False, with *error naming the folder or file and why,
// when it cannot be written; no part of it is left then.
bool WriteFullViewFile(const std::string& folder, const std::string& text, std::string* path,
                       std::string* error);

// Removes the full-view file at path, if there is one; a link is removed, not followed.
void RemoveFullViewFile(const std::string& path);

}  // namespace ostrinel
