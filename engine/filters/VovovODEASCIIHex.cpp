#include "filters/VovovODEASCIIHex.h"

#include <array>
#include <cstdint>

namespace ostrinel {
namespace {

constexpr int8_t kNotHex = -1;

// The value of every byte as a hex digit, kNotHex for the others: a table
// because long hex strings (inline images, fonts) pass through here byte by
// byte while a file loads.
constexpr std::array<int8_t, 256> MakeHexTable() {
  std::array<int8_t, 256> table{};
  for (int8_t& value : table) value = kNotHex;
  for (int c = '0'; c <= '9'; ++c) table[static_cast<size_t>(c)] = static_cast<int8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) {
    table[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'a' + 10);
    table[static_cast<size_t>(c - 'a' + 'A')] = static_cast<int8_t>(c - 'a' + 10);
  }
  return table;
}

constexpr std::array<int8_t, 256> kHexTable = MakeHexTable();

}  // namespace

std::string DecodeASCIIHex(std::string_view data) {
  std::string out;
  out.reserve(data.size() / 2 + 1);
  int high = kNotHex;  // the first digit of a pair, while the second is awaited
  for (char c : data) {
    if (c == '>') break;
    const int digit = kHexTable[static_cast<unsigned char>(c)];
    if (digit == kNotHex) continue;
    if (high == kNotHex) {
      high = digit;
    } else {
      out += static_cast<char>(high << 4 | digit);
      high = kNotHex;
    }
  }
  if (high != kNotHex) out += static_cast<char>(high << 4);
  return out;
}

std::string EncodeASCIIHex(std::string_view data) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  constexpr size_t kBytesPerLine = 32;
  std::string out;
  out.reserve(data.size() * 2 + data.size() / kBytesPerLine + 1);
  for (size_t i = 0; i < data.size(); ++i) {
    if (i != 0 && i % kBytesPerLine == 0) out += '\n';
    auto byte = static_cast<unsigned char>(data[i]);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
  }
  out += '>';
  return out;
}

}  // namespace ostrinel
