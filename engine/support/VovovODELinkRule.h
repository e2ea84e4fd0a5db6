// When a symbolic link may be followed to write a file: the rule the Linux
// kernel applies with fs.protected_symlinks on, applied by the engine itself
// wherever it follows a link on its own (readlink), so that a link planted
// by another user in a shared folder such as /tmp cannot lead a save, run
// as root, to overwrite the file the link names.
#pragma once

#include <sys/stat.h>

#include <string>

namespace ostrinel {

// True when a link with the status link, in a folder with the status
// folder, may be followed by a process whose effective user is caller:
// the folder is not both sticky and writable by all, or the link belongs
// to caller, or the link belongs to the folder's owner.
bool MayFollowLink(const struct stat& link, const struct stat& folder, uid_t caller);

// Applies MayFollowLink to the link at path (which must be a symbolic link)
// for the effective user. Empty when it may be followed; else why not, for
// people, naming the link ("PATH: not followed: ..."). A folder that cannot
// be looked at refuses too.
std::string LinkRefusal(const std::string& path);

}  // namespace ostrinel
