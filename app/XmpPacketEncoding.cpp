/*
 * Works out the encoding of a packet from its first bytes and re-encodes the text as UTF-8. Detect
 * gives the form and the length of the byte-order mark; the mark is cut off before the rest is
 * decoded, so it does not reach the output. UTF-16 and UTF-32 bytes are joined into code units and
 * appended one character at a time, while UTF-8 is copied as it is.
 */
#include "XmpPacketEncoding.h"

#include <cstddef>
#include <cstdint>

#include "Utf8.h"

namespace ostrinel {
namespace {

enum class Form { kUtf8, kUtf16Le, kUtf16Be, kUtf32Le, kUtf32Be };

struct Detection {
  Form form;
  std::size_t bom_length;
};

// Past the end this gives 0xFF, which counts as neither zero nor ASCII in Detect's pattern tests.
std::uint8_t Byte(std::string_view s, std::size_t i) {
  return i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0xFF;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Byte-order marks first (the UTF-32LE mark begins with the UTF-16LE one); then the
// zero-byte patterns of an ASCII first character, as XML's encoding autodetection does.
Detection Detect(std::string_view p) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the zero bytes in the prefix; as a plain C string this one would be empty
  // and match every packet.
  if (StartsWith(p, "\x00\x00\xFE\xFF"sv)) return {Form::kUtf32Be, 4};
  if (StartsWith(p, "\xFF\xFE\x00\x00"sv)) return {Form::kUtf32Le, 4};
  if (StartsWith(p, "\xFE\xFF"sv)) return {Form::kUtf16Be, 2};
  if (StartsWith(p, "\xFF\xFE"sv)) return {Form::kUtf16Le, 2};
  if (StartsWith(p, "\xEF\xBB\xBF"sv)) return {Form::kUtf8, 3};
  if (p.size() < 4) return {Form::kUtf8, 0};
  const auto zero = [&](std::size_t i) { return Byte(p, i) == 0; };
  const auto ascii = [&](std::size_t i) { return Byte(p, i) != 0 && Byte(p, i) < 0x80; };
  if (zero(0) && zero(1) && zero(2) && ascii(3)) return {Form::kUtf32Be, 0};
  // Must be tested before the UTF-16LE pattern, which 3C 00 00 00 would also match.
  if (ascii(0) && zero(1) && zero(2) && zero(3)) return {Form::kUtf32Le, 0};
  if (zero(0) && ascii(1)) return {Form::kUtf16Be, 0};
  if (ascii(0) && zero(1)) return {Form::kUtf16Le, 0};
  return {Form::kUtf8, 0};
}

// Joins width bytes, most significant first: 3C 00 in little-endian order is read from the back as
// 00, 3C and gives 0x003C. The caller makes sure that the bytes exist.
char32_t Unit(std::string_view s, std::size_t pos, std::size_t width, bool big_endian) {
  char32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    const std::size_t at = big_endian ? pos + i : pos + width - 1 - i;
    value = (value << 8) | static_cast<std::uint8_t>(s[at]);
  }
  return value;
}

std::string FromUtf16(std::string_view s, bool big_endian) {
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  // pos never passes s.size(), so the unsigned subtraction cannot wrap; an odd last byte ends the
  // loop.
  while (s.size() - pos >= 2) {
    const char32_t unit = Unit(s, pos, 2, big_endian);
    pos += 2;
    if (unit >= 0xD800 && unit <= 0xDBFF && s.size() - pos >= 2) {
      const char32_t low = Unit(s, pos, 2, big_endian);
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. When the second unit is no low
      // surrogate, pos stays before it and the next round decodes it on its own.
      if (low >= 0xDC00 && low <= 0xDFFF) {
        pos += 2;
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        continue;
      }
    }
    AppendUtf8(out, unit);  // a lone surrogate becomes U+FFFD there
  }
  return out;
}

std::string FromUtf32(std::string_view s, bool big_endian) {
  std::string out;
  out.reserve(s.size() / 2);
  for (std::size_t pos = 0; s.size() - pos >= 4; pos += 4) {
    AppendUtf8(out, Unit(s, pos, 4, big_endian));
  }
  return out;
}

}  // namespace

std::string XmpPacketToUtf8(std::string_view packet) {
  const Detection d = Detect(packet);
  const std::string_view body = packet.substr(d.bom_length);
  switch (d.form) {
    case Form::kUtf16Le:
      return FromUtf16(body, false);
    case Form::kUtf16Be:
      return FromUtf16(body, true);
    case Form::kUtf32Le:
      return FromUtf32(body, false);
    case Form::kUtf32Be:
      return FromUtf32(body, true);
    case Form::kUtf8:
      break;
  }
  return std::string(body);
}

}  // namespace ostrinel
