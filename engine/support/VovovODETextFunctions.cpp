/*
 * Searches, slices, trims and upper-cases byte strings and converts integers to and from text,
 * working on single bytes without regard to locale or encoding. The functions share no state. Both
 * text-to-integer functions run one parsing template and fall back to the caller's default when it
 * fails; the padding functions build the bare number first and then insert zeros at its front.
 */
#include "VovovODETextFunctions.h"

#include <charconv>
#include <limits>
#include <type_traits>

namespace ostrinel {
namespace {

bool IsBlank(char c) {
  // Without the cast, a platform with signed char would see bytes from 0x80 up as negative and
  // trim them as blanks, cutting into UTF-8 text.
  return static_cast<unsigned char>(c) <= 32;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads "$" and hexadecimal digits, or decimal digits with an optional sign,
// into an integer of type Int; false when the text is no such number or the
// value does not fit.
template <typename Int>
bool ParseInteger(const std::string& text, Int& value) {
  if (!text.empty() && text[0] == '$') {
    using Wide = std::make_unsigned_t<Int>;
    Wide magnitude = 0;
    constexpr Wide kMax = static_cast<Wide>(std::numeric_limits<Int>::max());
    for (size_t i = 1; i < text.size(); ++i) {
      const int digit = HexDigitValue(text[i]);
      // Testing before the shift keeps the top digit from being lost. For a 32-bit result the
      // bound is 0x7FFFFFF, so "$7FFFFFFF" passes while "$80000000" fails at its eighth digit;
      // leading zeros are harmless in any number.
      if (digit < 0 || magnitude > (kMax >> 4)) return false;
      magnitude = static_cast<Wide>(magnitude << 4 | static_cast<Wide>(digit));
    }
    if (text.size() < 2 || magnitude > kMax) return false;
    value = static_cast<Int>(magnitude);
    return true;
  }
  // from_chars takes no "+", so skip one here; it must be followed by a digit.
  size_t start = (!text.empty() && text[0] == '+') ? 1 : 0;
  // Without the test for "-", "+-5" would be read as -5, because from_chars accepts a minus sign
  // itself.
  if (start == 1 && (text.size() < 2 || text[1] == '-')) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data() + start, end, value, 10);
  // Requiring the end of the text rejects trailing bytes, as in "12x", where from_chars succeeds
  // after two digits.
  return error == std::errc() && ptr == end;
}

template <typename Int>
Int TextToIntegerDef(const std::string& text, Int default_value) {
  Int value = 0;
  // For "12x" the parser has already stored 12 when it fails, so its output counts only when it
  // returns true.
  return ParseInteger(text, value) ? value : default_value;
}

}  // namespace

std::int64_t TextPos(const std::string& sub, const std::string& text) {
  // find would report an empty sub at offset 0, which would come out as position 1.
  if (sub.empty()) return 0;
  const size_t found = text.find(sub);
  return found == std::string::npos ? 0 : static_cast<std::int64_t>(found) + 1;
}

std::string SubText(const std::string& text, std::int64_t start, std::int64_t count) {
  if (start < 1) start = 1;
  const auto size = static_cast<std::int64_t>(text.size());
  if (count <= 0 || start > size) return std::string();
  return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

std::string TrimText(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::string UpperText(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::int32_t TextToIntDef(const std::string& text, std::int32_t default_value) {
  return TextToIntegerDef(text, default_value);
}

std::int64_t TextToInt64Def(const std::string& text, std::int64_t default_value) {
  return TextToIntegerDef(text, default_value);
}

std::string IntToText(std::int64_t value) {
  char buffer[24];
  // The longest result, the minimum 64-bit value, takes 20 characters. to_chars writes no
  // terminating NUL, so the string is built from the end pointer.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string IntToHexText(std::int64_t value, int digits) {
  char buffer[24];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint64_t>(value), 16);
  std::string text(buffer, result.ptr);
  for (char& c : text) {
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  }
  // With digits 4, the value 255 gives "FF" and then "00FF"; -1 already has 16 digits and is left
  // as it is.
  if (digits > 0 && text.size() < static_cast<size_t>(digits)) {
    text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
  }
  return text;
}

std::string ZeroPadInt(std::int64_t value, int width) {
  const size_t size = width > 0 ? static_cast<size_t>(width) : 0;
  if (value < 0) return std::string(size, '0');
  std::string text = IntToText(value);
  if (text.size() < size) text.insert(0, size - text.size(), '0');
  return text;
}

}  // namespace ostrinel
