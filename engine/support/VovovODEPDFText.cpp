/*
 * Converts between the byte strings of PDF text and wide or UTF-8 text. Reading picks the decoder
 * by the leading mark; bytes without one are UTF-8 to PDFTextToWide but PDFDocEncoding to
 * TextStringToUtf8, so the two are not interchangeable. Writing removes a length prefix, tries one
 * byte per character and falls back to marked UTF-16BE.
 */
#include "VovovODEPDFText.h"

#include <algorithm>
#include <cstdint>

#include "VovovODEPDFDocEncoding.h"
#include "VovovODEUnicode.h"

namespace ostrinel {
namespace {

bool StartsWithUtf16Mark(const std::string& bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
         static_cast<unsigned char>(bytes[1]) == 0xFF;
}

// Big-endian units of bytes, the mark included; an odd last byte is padded.
std::u16string BigEndianUnits(const std::string& bytes) {
  std::u16string units;
  units.reserve((bytes.size() + 1) / 2);
  for (size_t i = 0; i < bytes.size(); i += 2) {
    const unsigned high = static_cast<unsigned char>(bytes[i]);
    // The bytes FE FF 00 41 42 give the units FEFF, 0041 and 4200; PDFTextToWide has RecodeUtf16
    // drop the mark.
    const unsigned low = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    units.push_back(static_cast<char16_t>(high << 8 | low));
  }
  return units;
}

// The one-byte form, or false when some character has no code.
bool EncodeAsPDFDoc(const std::u16string& text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (char16_t ch : text) {
    const int code = FindCodeForChar(ch);
    // The codes found so far stay in out, so the caller must clear it before using it again.
    if (code < 0) return false;
    out += static_cast<char>(code);
  }
  return true;
}

bool StartsWithUtf8Mark(const std::string& bytes) {
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
         static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF;
}

// A language escape in UTF-16 text: U+001B, a language code, U+001B. An
// escape without its closing mark runs to the end of the text.
std::u16string WithoutLanguageEscapes(const std::u16string& text) {
  constexpr char16_t kEscape = 0x001B;
  std::u16string out;
  out.reserve(text.size());
  bool inEscape = false;
  for (char16_t unit : text) {
    // The same unit opens and closes an escape, so a toggle is enough: U+001B, "en", U+001B, "Hi"
    // leaves "Hi".
    if (unit == kEscape) {
      inEscape = !inEscape;
    } else if (!inEscape) {
      out.push_back(unit);
    }
  }
  return out;
}

}  // namespace

std::string TextStringToUtf8(const std::string& bytes) {
  // Escapes are removed after decoding, as whole units, because a byte 1B may be half of another
  // character, such as U+1B00.
  if (StartsWithUtf16Mark(bytes)) return Utf16ToUtf8(WithoutLanguageEscapes(PDFTextToWide(bytes)));
  if (StartsWithUtf8Mark(bytes)) return Utf16ToUtf8(PDFTextToWide(bytes.substr(3)));
  std::u16string wide;
  wide.reserve(bytes.size());
  for (char byte : bytes) wide.push_back(PDFDocEncodingChar(static_cast<std::uint8_t>(byte)));
  return Utf16ToUtf8(wide);
}

std::u16string PDFTextToWide(const std::string& bytes) {
  std::u16string wide;
  if (StartsWithUtf16Mark(bytes)) {
    RecodeUtf16(BigEndianUnits(bytes), TVovovODEUtf16Form::Machine, TVovovODEUtf16Form::Machine,
                TVovovODEBomHandling::Drop, TVovovODEErrorHandling::Replace, wide);
  } else {
    Utf8ToUtf16(bytes, TVovovODEUtf16Form::Machine, TVovovODEBomHandling::Drop,
                TVovovODEErrorHandling::Replace, wide);
  }
  return wide;
}

std::string WideToPDFText(const std::u16string& text, bool force_utf16) {
  const std::u16string unwrapped = UnwrapWideText(text);
  std::string bytes;
  if (unwrapped.empty()) return bytes;
  if (!force_utf16 && EncodeAsPDFDoc(unwrapped, bytes)) return bytes;
  std::u16string units;
  // The mark comes first as the unit U+FEFF, and the loop below writes each high byte first, which
  // makes it FE FF whatever the machine's byte order.
  RecodeUtf16(unwrapped, TVovovODEUtf16Form::Machine, TVovovODEUtf16Form::Machine,
              TVovovODEBomHandling::Write, TVovovODEErrorHandling::Replace, units);
  bytes.clear();
  bytes.reserve(units.size() * 2);
  for (char16_t unit : units) {
    bytes += static_cast<char>(unit >> 8);
    bytes += static_cast<char>(unit & 0xFF);
  }
  return bytes;
}

std::u16string UnwrapWideText(const std::u16string& text) {
  if (text.size() < 2 || (text[0] >> 8) != 0xE7 || (text[1] >> 8) != 0xF8) return text;
  // E703 F800 gives the length 3, and E702 F801 gives 0x0102, which is 258. The minimum limits the
  // length to the units left after the prefix.
  const size_t length = static_cast<size_t>((text[1] & 0xFF) << 8 | (text[0] & 0xFF));
  return text.substr(2, std::min(length, text.size() - 2));
}

}  // namespace ostrinel
