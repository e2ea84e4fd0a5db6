#include "VovovODEFileNameBytes.h"

#include <cstddef>
#include <cstdint>

namespace ostrinel {
namespace {

bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool InRange(std::uint8_t byte, std::uint8_t low, std::uint8_t high) {
  return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence at the start of bytes (not
// empty), with its code point; 0 when the first byte opens none. The ranges
// of the second byte are those of the Unicode standard's table of well-formed
// sequences: they leave out overlong forms, surrogates and values above
// U+10FFFF.
std::size_t WellFormedSequence(std::string_view bytes, char32_t& code_point) {
  auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = at(0);
  if (lead < 0x80) {
    code_point = lead;
    return 1;
  }
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (InRange(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  if (length == 0 || bytes.size() < length || !InRange(at(1), low, high)) return 0;
  code_point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (!InRange(at(i), 0x80, 0xBF)) return 0;
    code_point = code_point << 6 | (at(i) & 0x3F);
  }
  return length;
}

void AppendWide(std::u16string& out, char32_t code_point) {
  if (code_point <= 0xFFFF) {
    out.push_back(static_cast<char16_t>(code_point));
    return;
  }
  const char32_t offset = code_point - 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
}

// code_point is a Unicode scalar value: a surrogate never gets here.
void AppendUtf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
    return;
  }
  if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (code_point & 0x3F));
}

bool StartsWithUtf16Mark(std::string_view text) {
  return text.size() >= 2 && text[0] == '\xFE' && text[1] == '\xFF';
}

}  // namespace

// A byte that opens no well-formed sequence is escaped alone and the next
// byte is read afresh, so a cut sequence escapes each of its bytes.
std::u16string FileNameBytesToWide(std::string_view bytes) {
  std::u16string wide;
  wide.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    char32_t code_point = 0;
    const std::size_t length = WellFormedSequence(bytes.substr(pos), code_point);
    if (length == 0) {
      wide.push_back(static_cast<char16_t>(0xDC00 + static_cast<std::uint8_t>(bytes[pos])));
      pos += 1;
    } else {
      AppendWide(wide, code_point);
      pos += length;
    }
  }
  return wide;
}

std::optional<std::string> WideToFileNameBytes(std::u16string_view wide) {
  std::string bytes;
  bytes.reserve(wide.size());
  for (std::size_t pos = 0; pos < wide.size(); ++pos) {
    const char32_t unit = wide[pos];
    if (IsHighSurrogate(unit) && pos + 1 < wide.size() && IsLowSurrogate(wide[pos + 1])) {
      AppendUtf8(bytes, 0x10000 + ((unit - 0xD800) << 10) + (wide[++pos] - 0xDC00));
    } else if (unit >= kFirstByteEscape && unit <= kLastByteEscape) {
      bytes += static_cast<char>(unit - 0xDC00);
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      return std::nullopt;
    } else {
      AppendUtf8(bytes, unit);
    }
  }
  return bytes;
}

std::u16string PDFTextFileNameToWide(std::string_view text) {
  if (!StartsWithUtf16Mark(text)) return FileNameBytesToWide(text);
  std::u16string wide;
  wide.reserve(text.size() / 2);
  for (std::size_t pos = 2; pos < text.size(); pos += 2) {
    const auto high = static_cast<std::uint8_t>(text[pos]);
    const auto low = pos + 1 < text.size() ? static_cast<std::uint8_t>(text[pos + 1]) : 0;
    wide.push_back(static_cast<char16_t>(high << 8 | low));
  }
  if (!wide.empty() && wide.front() == u'\uFEFF') wide.erase(0, 1);
  return wide;
}

std::string FileNameBytesToPDFText(const std::string& bytes) {
  if (!StartsWithUtf16Mark(bytes)) return bytes;
  std::string text = "\xFE\xFF";
  for (char16_t unit : FileNameBytesToWide(bytes)) {
    text += static_cast<char>(unit >> 8);
    text += static_cast<char>(unit & 0xFF);
  }
  return text;
}

}  // namespace ostrinel
