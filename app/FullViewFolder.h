#pragma once

#include <string>

#include "FileDescriptor.h"

namespace ostrinel {

// The per-user folder of the full-view file: xdg_cache_home + "/ostrinel" when
// xdg_cache_home is an absolute path, else home + "/.cache/ostrinel"; empty when
// neither gives an absolute path. Either argument may be null.
std::string FullViewFolder(const char* xdg_cache_home, const char* home);

// The same from $XDG_CACHE_HOME and $HOME, or the home folder the user database
// gives when HOME is unset.
std::string DefaultFullViewFolder();

// Creates folder and each missing folder above it with mode 0700 (private to the
// user); folders that exist are left as they are. Then opens folder itself, never
// through a symbolic link, and checks that it is private: it belongs to the effective
// user and grants group and others nothing, so that nobody else can put a file or a
// link in it or swap what is in it. Gives the open folder, or an invalid descriptor
// with *error naming the folder and why it cannot be used.
FileDescriptor OpenPrivateFolder(const std::string& folder, std::string* error);

// The checks of OpenPrivateFolder on an open folder, whose name is folder; false with
// *error set when it is not private.
bool CheckPrivateFolder(int folder_fd, const std::string& folder, std::string* error);

}  // namespace ostrinel
