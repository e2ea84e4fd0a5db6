#pragma once

#include <string>

namespace ostrinel {

// How the units of a UTF-16 text are laid out in a std::u16string: as the
// machine holds them, or with the two bytes of every unit exchanged.
enum class TVovovODEUtf16Form { Machine, Swapped };

// What a transcoder does with byte-order marks (U+FEFF).
enum class TVovovODEBomHandling {
  Keep,   // marks are ordinary characters
  Drop,   // a mark that would be the first output character is left out
  Write,  // the output starts with one mark; a mark at the source's start is left out
};

// What a transcoder does with an invalid code point.
enum class TVovovODEErrorHandling {
  Replace,  // write U+FFFD and go on
  Stop,     // stop before it; the transcoder answers false
};

inline constexpr char32_t kReplacementCodePoint = 0xFFFD;

// False for U+FFFD, values above U+10FFFF, surrogates, U+FDD0-U+FDEF and
// values whose low 16 bits are FFFE or FFFF.
bool IsValidCodePoint(char32_t code_point);

// Decodes UTF-8 into out, which is replaced. A malformed sequence decodes as
// one invalid code point; how many bytes it consumes follows the lead byte
// (a bad continuation byte is consumed with it). True when the whole source
// was converted, that is always with Replace.
bool Utf8ToUtf16(const std::string& source, TVovovODEUtf16Form target_form,
                 TVovovODEBomHandling bom, TVovovODEErrorHandling errors, std::u16string& out);

// Re-encodes UTF-16 into out, which is replaced. A low surrogate alone and a
// high surrogate at the end are invalid; a high surrogate consumes the unit
// after it, giving an invalid code point unless that unit is a low surrogate.
// True when the whole source was converted, that is always with Replace.
bool RecodeUtf16(const std::u16string& source, TVovovODEUtf16Form source_form,
                 TVovovODEUtf16Form target_form, TVovovODEBomHandling bom,
                 TVovovODEErrorHandling errors, std::u16string& out);

// UTF-8 form of machine-order UTF-16, for the file system. Unpaired
// surrogates become U+FFFD; every other unit is kept, so valid text round-trips.
std::string Utf16ToUtf8(const std::u16string& text);

}  // namespace ostrinel
