#pragma once

#include <optional>
#include <string>

namespace ostrinel {

// Writes all of text to the open file fd, going on after a short write or an
// interrupted call; false with errno set when a write fails.
bool WriteAll(int fd, const std::string& text);

// Creates or truncates the file `name` and writes the bytes of text, nothing added.
// False, with *error naming the file and the reason, when that fails.
bool WriteTextFile(const std::string& text, const std::string& name, std::string* error);

// True when name is a regular file (a symbolic link is followed). Changes nothing: a
// save renames a new file over the old one, which needs no write permission on it, so
// no mode is cleared before a save, and a folder's mode is never touched.
bool ClearFileAttributes(const std::string& name);

// Who a file belongs to.
struct FileOwner {
  unsigned uid = 0;
  unsigned gid = 0;
};

// The owner and group of the file name (a symbolic link is followed); nothing when
// there is no such file.
std::optional<FileOwner> OwnerOf(const std::string& name);

// The text after the last "." of name when that "." comes after the last "/", else the
// empty text: "a/b.pdf" gives "pdf", "a.d/b" and "a" give "".
std::string GetFileExtension(const std::string& name);

// True when name is an existing directory (a symbolic link to one counts).
bool IsExistingDirectory(const std::string& name);

// The number of names (hard links) of the file name (a symbolic link is followed); 0
// when there is no such file.
long HardLinkCount(const std::string& name);

}  // namespace ostrinel
