// The wide form of a file name that names exactly the file system's bytes.
//
// A file name on this system is any bytes but '/' and NUL; old archives hold
// names in ISO-8859-1 and other encodings that are not UTF-8. The engine's
// file calls take wide names, so a name's bytes must survive the trip to wide
// and back, or a call opens (or replaces) another file than the one named:
// "a\xFF.pdf" must never become "a\xEF\xBF\xBD.pdf". Well-formed UTF-8 decodes
// to its characters; each byte that is no part of well-formed UTF-8 becomes
// the lone surrogate U+DC00 + byte (U+DC80..U+DCFF; Python calls this
// "surrogateescape"), which no well-formed text holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrinel {

// The first escape (of byte 0x80) and the last (of byte 0xFF). A byte below
// 0x80 is always a character of its own and is never escaped; a lone
// surrogate U+DC00 + '/' must not smuggle a folder separator into a name.
inline constexpr char16_t kFirstByteEscape = 0xDC80;
inline constexpr char16_t kLastByteEscape = 0xDCFF;

// The wide form of bytes: well-formed UTF-8 (shortest forms, no encoded
// surrogates, nothing above U+10FFFF) as its characters, every other byte as
// its escape. Never fails; WideToFileNameBytes gives bytes back exactly.
std::u16string FileNameBytesToWide(std::string_view bytes);

// The bytes that wide names: a surrogate pair and every other character in
// UTF-8, an escape as its byte. Nothing when wide holds a surrogate that is
// neither in a pair nor an escape, which names no bytes; a caller must then
// act on no file rather than on a look-alike.
std::optional<std::string> WideToFileNameBytes(std::u16string_view wide);

// The wide name of the facade's text form of a file name: after the bytes
// FE FF, UTF-16BE code units taken as they are (an odd last byte is the high
// byte of a final unit; one leading U+FEFF is dropped), so that escapes pass;
// any other text is the name's own bytes, as FileNameBytesToWide reads them.
std::u16string PDFTextFileNameToWide(std::string_view text);

// The facade's text form of the name of exactly these bytes: the bytes
// themselves, unless they begin with FE FF (which would read as UTF-16BE);
// then FE FF followed by FileNameBytesToWide(bytes) in UTF-16BE.
std::string FileNameBytesToPDFText(const std::string& bytes);

}  // namespace ostrinel
