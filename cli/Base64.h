#pragma once

#include <string>
#include <string_view>

namespace ostrinel {

// bytes in the standard base64 of RFC 4648: the alphabet A-Z a-z 0-9 + /, padded with
// "=" to a multiple of four characters, no line breaks. The empty input gives the
// empty text.
std::string Base64(std::string_view bytes);

}  // namespace ostrinel
