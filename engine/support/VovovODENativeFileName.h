#pragma once

#include <optional>
#include <string>

namespace ostrinel {

// The bytes that POSIX calls take for a wide file name: its characters in
// UTF-8, each escape of a byte (U+DC80..U+DCFF, see VovovODEFileNameBytes.h)
// as that byte, so that a name that is not UTF-8 reaches the file system
// exactly. Empty (no name) when the name holds a NUL character, which would
// cut the name short, or a surrogate that names no bytes: either would make a
// call act on another file.
std::optional<std::string> NativeFileName(const std::u16string& wide_name);

}  // namespace ostrinel
