#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrinel {

// The replacement character written for a code unit sequence that names no character.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// True when bytes are well-formed UTF-8: shortest forms only, no surrogates, nothing
// above U+10FFFF. The empty text is valid.
bool IsValidUtf8(std::string_view bytes);

// The length of the well-formed UTF-8 sequence that text begins with; 0 when text is
// empty or its first byte opens none (that byte alone is then not UTF-8).
std::size_t Utf8SequenceAt(std::string_view text);

// Appends the UTF-8 form of code point; a surrogate or a value above U+10FFFF is
// written as the replacement character.
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace ostrinel
