#pragma once

#include <cstdint>

namespace ostrinel {

// The 8-bit code map of PDF text strings: PDFDocEncoding from 0x18 upwards,
// the identity below it except 0x16, which holds U+0017. Codes the encoding
// leaves undefined (0x7F, 0x9F, 0xAD) hold U+FFFD.
char16_t PDFDocEncodingChar(std::uint8_t code);

// The code (0-255) whose map entry is ch, preferring the code equal to the
// low byte of ch; -1 when no code maps to ch. Undefined codes are never given.
int FindCodeForChar(char16_t ch);

}  // namespace ostrinel
