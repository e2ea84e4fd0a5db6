#pragma once

#include <string>

namespace ostrinel {

// Wide text from the engine's byte-string text form: UTF-16BE when the bytes
// begin with FE FF (an odd last byte is the high byte of a final unit), UTF-8
// otherwise. A leading byte-order mark is dropped and every invalid sequence
// becomes U+FFFD; the conversion never fails.
std::u16string PDFTextToWide(const std::string& bytes);

// The UTF-8 text of a PDF text string as a document stores it: UTF-16BE after
// the mark FE FF (language escapes, U+001B ... U+001B, left out), UTF-8 after
// the mark EF BB BF, else one PDFDocEncoding byte per character. Invalid
// sequences and undefined codes become U+FFFD; the conversion never fails.
std::string TextStringToUtf8(const std::string& bytes);

// The bytes of a PDF text string for text (unwrapped first): one
// PDFDocEncoding byte per character when every character has a code and
// force_utf16 is false, otherwise FE FF followed by the text in UTF-16BE, with
// exactly one mark and invalid code points replaced by U+FFFD. The empty text
// gives the empty string.
std::string WideToPDFText(const std::u16string& text, bool force_utf16 = false);

// Removes a length prefix: when text has two or more characters, the first
// with high byte 0xE7 and the second with high byte 0xF8, their low bytes give
// a length n (the second's low byte is the high byte of n) and the result is
// the n characters that follow, fewer when text is shorter. Any other text is
// given back unchanged.
std::u16string UnwrapWideText(const std::u16string& text);

}  // namespace ostrinel
