#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrinel::test {

// Bytes from hexadecimal text; spaces are skipped so vectors can be grouped.
inline std::string FromHex(std::string_view hex) {
  auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  std::string bytes;
  int high = -1;
  for (char c : hex) {
    if (c == ' ') continue;
    if (high < 0) {
      high = nibble(c);
    } else {
      bytes += static_cast<char>(high << 4 | nibble(c));
      high = -1;
    }
  }
  return bytes;
}

// Lowercase hexadecimal text of `bytes`, for readable failure messages.
inline std::string ToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (char c : bytes) {
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 0x0f];
  }
  return hex;
}

}  // namespace ostrinel::test
