#pragma once

#include <string>
#include <string_view>

namespace ostrinel {

// A file name is any bytes but '/' and NUL; JSON text is UTF-8. So JSON output names a
// file by two members:
//   - "file": the name for reading, each byte that is no part of well-formed UTF-8
//     replaced by U+FFFD; a valid UTF-8 name is itself;
//   - "file_bytes": only when the name is not valid UTF-8, right after "file": the
//     exact name in standard base64 (RFC 4648, padded), to act on the file.
// The text of those members, `"file": ...` and `"file_bytes": ...` with separator
// between them.
std::string JsonFileMembers(std::string_view name, std::string_view separator);

// name with each byte that is no part of well-formed UTF-8 replaced by U+FFFD: valid
// UTF-8 whatever name holds.
std::string ReadableFileName(std::string_view name);

}  // namespace ostrinel
