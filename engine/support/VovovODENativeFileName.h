#pragma once

#include <optional>
#include <string>

namespace ostrinel {

// The UTF-8 name that POSIX calls take for a wide file name. Empty (no name)
// when the name holds a NUL character, which would cut the name short and
// make a call act on another file.
std::optional<std::string> NativeFileName(const std::u16string& wide_name);

}  // namespace ostrinel
