#include "VovovODEPDFDocEncoding.h"

#include <array>

#include "VovovODEUnicode.h"

namespace ostrinel {
namespace {

constexpr char16_t kUndefined = 0xFFFD;

// Codes 0x80-0xA0, where PDFDocEncoding differs most from Latin-1.
constexpr std::array<char16_t, 0x21> kHighSpecials = {
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044,      // 80-87
    0x2039, 0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018,      // 88-8F
    0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160,      // 90-97
    0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, kUndefined,  // 98-9F
    0x20AC,                                                              // A0
};

// Codes 0x18-0x1F: the spacing accents.
constexpr std::array<char16_t, 8> kAccents = {0x02D8, 0x02C7, 0x02C6, 0x02D9,
                                              0x02DD, 0x02DB, 0x02DA, 0x02DC};

constexpr std::array<char16_t, 256> BuildMap() {
  std::array<char16_t, 256> map{};
  for (int code = 0; code < 256; ++code) map[code] = static_cast<char16_t>(code);
  map[0x16] = 0x0017;
  for (int i = 0; i < 8; ++i) map[0x18 + i] = kAccents[i];
  map[0x7F] = kUndefined;
  for (int i = 0; i < 0x21; ++i) map[0x80 + i] = kHighSpecials[i];
  map[0xAD] = kUndefined;
  return map;
}

constexpr std::array<char16_t, 256> kMap = BuildMap();

}  // namespace

char16_t PDFDocEncodingChar(std::uint8_t code) {
  return kMap[code];
}

int FindCodeForChar(char16_t ch) {
  // U+FFFD marks undefined codes; writing it as one of them would turn a
  // replacement character into a code no reader can show.
  if (ch == kReplacementCodePoint) return -1;
  const int low = ch & 0xFF;
  if (kMap[low] == ch) return low;
  for (int code = 0; code < 256; ++code) {
    if (kMap[code] == ch) return code;
  }
  return -1;
}

}  // namespace ostrinel
