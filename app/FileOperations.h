#pragma once

#include <string>

namespace ostrinel {

// Creates or truncates the file `name` and writes the bytes of text, nothing added.
// False, with *error naming the file and the reason, when that fails.
bool WriteTextFile(const std::string& text, const std::string& name, std::string* error);

// Makes the file writable for its owner, keeping its other mode bits (a symbolic link
// is followed). False when the file is missing or its mode cannot be changed.
bool ClearFileAttributes(const std::string& name);

// The text after the last "." of name when that "." comes after the last "/", else the
// empty text: "a/b.pdf" gives "pdf", "a.d/b" and "a" give "".
std::string GetFileExtension(const std::string& name);

// True when name is an existing directory (a symbolic link to one counts).
bool IsExistingDirectory(const std::string& name);

// The number of names (hard links) of the file name (a symbolic link is followed); 0
// when there is no such file.
long HardLinkCount(const std::string& name);

}  // namespace ostrinel
