#include "filters/VovovODEASCIIHex.h"

namespace ostrinel {
namespace {

constexpr int kNotHex = -1;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return kNotHex;
}

}  // namespace

std::string DecodeASCIIHex(std::string_view data) {
  std::string out;
  out.reserve(data.size() / 2 + 1);
  int high = kNotHex;  // the first digit of a pair, while the second is awaited
  for (char c : data) {
    if (c == '>') break;
    const int digit = HexValue(c);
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

}  // namespace ostrinel
