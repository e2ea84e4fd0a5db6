#include "support/VovovODEPDFDocEncoding.h"

#include <gtest/gtest.h>

namespace ostrinel {
namespace {

TEST(PDFDocEncodingTest, MapEntries) {
  struct Case {
    int code;
    char16_t ch;
  };
  const Case kCases[] = {
      {0x00, 0x0000}, {0x15, 0x0015}, {0x16, 0x0017}, {0x17, 0x0017},  // low codes
      {0x18, 0x02D8}, {0x19, 0x02C7}, {0x1F, 0x02DC},                  // accents
      {0x41, u'A'},   {0x7E, u'~'},   {0x7F, 0xFFFD},                  // undefined
      {0x80, 0x2022}, {0x8A, 0x2212}, {0x92, 0x2122}, {0x93, 0xFB01},
      {0x98, 0x0178}, {0x9E, 0x017E}, {0x9F, 0xFFFD}, {0xA0, 0x20AC},
      {0xA1, 0x00A1}, {0xAD, 0xFFFD}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(PDFDocEncodingChar(static_cast<std::uint8_t>(kCases[i].code)), kCases[i].ch)
        << "case " << i;
  }
}

TEST(PDFDocEncodingTest, FindCodeForChar) {
  struct Case {
    char16_t ch;
    int code;
  };
  const Case kCases[] = {
      {u'A', 0x41},   {0x20AC, 0xA0},  // euro sign
      {0x2022, 0x80},                  // bullet: found by search, not by its low byte
      {0x0017, 0x17},                  // 0x16 and 0x17 both hold U+0017; the low byte wins
      {0x0016, -1},                    // nothing holds U+0016
      {0x00AD, -1},                    // soft hyphen: its code is undefined
      {0x00A0, -1},                    // no-break space: code 0xA0 holds the euro
      {0xFFFD, -1},                    // undefined codes are never answered
      {0x4E2D, -1},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(FindCodeForChar(kCases[i].ch), kCases[i].code) << "case " << i;
  }
  // Apart from 0x16, every defined code is the one found for its character.
  for (int code = 0; code < 256; ++code) {
    const char16_t ch = PDFDocEncodingChar(static_cast<std::uint8_t>(code));
    if (code == 0x16 || ch == 0xFFFD) continue;
    EXPECT_EQ(FindCodeForChar(ch), code) << std::hex << code;
  }
}

}  // namespace
}  // namespace ostrinel
