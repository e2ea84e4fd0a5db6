#pragma once

#include <string>

namespace ostrinel {

// The per-user folder of the full-view file: xdg_cache_home + "/ostrinel" when
// xdg_cache_home is an absolute path, else home + "/.cache/ostrinel"; empty when
// neither gives an absolute path. Either argument may be null.
std::string FullViewFolder(const char* xdg_cache_home, const char* home);

// The same from $XDG_CACHE_HOME and $HOME, or the home folder the user database
// gives when HOME is unset.
std::string DefaultFullViewFolder();

// Creates folder and each missing folder above it with mode 0700 (private to the
// user); folders that exist are left as they are. True when folder is a directory
// afterwards, else false with *error set.
bool CreatePrivateFolder(const std::string& folder, std::string* error);

}  // namespace ostrinel
