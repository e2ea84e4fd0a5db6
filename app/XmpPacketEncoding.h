#pragma once

#include <string>
#include <string_view>

namespace ostrinel {

// Gives an XMP packet in UTF-8. A packet in UTF-16 or UTF-32 is recognised by its
// byte-order mark or, without one, by the zero bytes around its first ASCII character
// ("<" in a well-formed packet), and converted; malformed code units become U+FFFD and
// a trailing partial code unit is dropped. A leading UTF-8 byte-order mark is removed.
// Any other packet is returned unchanged, whatever its bytes.
// Call this before any byte-wise cleaning: a UTF-16 text holds line ends as two bytes.
std::string XmpPacketToUtf8(std::string_view packet);

}  // namespace ostrinel
