#include "support/VovovODEPDFText.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrinel {
namespace {

using namespace std::string_literals;

constexpr char16_t R = 0xFFFD;

TEST(PDFTextTest, PDFTextToWide) {
  struct Case {
    std::string bytes;
    std::u16string text;
  };
  const Case kCases[] = {
      {"report.pdf", u"report.pdf"},
      {"", u""},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE9", {R}},  // not UTF-8
      {"\xC3"
       "A",
       {R}},  // the A goes with the bad sequence
      {"\xEF\xBB\xBF"
       "a",
       u"a"},                  // UTF-8 mark dropped
      {"\xFE\xFF\0A"s, u"A"},  // UTF-16BE, mark dropped
      {"\xFE\xFF\xD8\x3D\xDE\x00"s, u"\U0001F600"},
      {"\xFE\xFF\0A\x42"s, u"A\u4200"},  // odd last byte is a high byte
      {"\xFE\xFF", u""},
      {"\xFE\xFF\xFE\xFF\0A"s, u"\uFEFFA"},   // only one mark goes
      {"\xFE\xFF\xDC\0"s, {R}},               // lone low surrogate
      {"\xFE", {R}},                          // one byte is no mark
      {"\xFF\xFE\0A"s, {R, R, u'\0', u'A'}},  // little-endian mark: UTF-8 bytes
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(PDFTextToWide(kCases[i].bytes), kCases[i].text) << "case " << i;
  }
}

TEST(PDFTextTest, WideToPDFText) {
  struct Case {
    std::u16string text;
    bool force;
    std::string bytes;
  };
  const Case kCases[] = {
      {u"D:20100503140509+01'00'", false, "D:20100503140509+01'00'"},
      {u"", false, ""},
      {u"", true, ""},                           // empty stays empty when forced
      {u"5\u20AC \u00E9", false, "5\xA0 \xE9"},  // euro and e acute have codes
      {u"\u2022\u0178", false, "\x80\x98"},
      {u"a\u0016", false, "\xFE\xFF\0a\0\x16"s},          // U+0016 has no code
      {u"a\u4E2D", false, "\xFE\xFF\0a\x4E\x2D"s},        // CJK: the whole text in UTF-16BE
      {u"\uFEFFa\u4E2D", false, "\xFE\xFF\0a\x4E\x2D"s},  // one mark only
      {u"ab", true, "\xFE\xFF\0a\0b"s},
      {u"\U0001F600", false, "\xFE\xFF\xD8\x3D\xDE\x00"s},
      {{u'a', 0xD800}, false, "\xFE\xFF\0a\xFF\xFD"s},           // unpaired surrogate replaced
      {{R}, false, "\xFE\xFF\xFF\xFD"s},                         // U+FFFD is written, not code 0x7F
      {{0xE703, 0xF800, u'a', u'b', u'c', u'd'}, false, "abc"},  // wrapped, length 3
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(WideToPDFText(kCases[i].text, kCases[i].force), kCases[i].bytes) << "case " << i;
  }
}

TEST(PDFTextTest, Utf16FormRoundTrips) {
  const std::u16string kTexts[] = {u"Title", u"\u00E9t\u00E9 \u4E2D\u6587", u"\U0001F600!",
                                   u"a\uFEFFb"};
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    EXPECT_EQ(PDFTextToWide(WideToPDFText(kTexts[i], true)), kTexts[i]) << "case " << i;
  }
}

TEST(PDFTextTest, UnwrapWideText) {
  struct Case {
    std::u16string text;
    std::u16string unwrapped;
  };
  const Case kCases[] = {
      {{0xE703, 0xF800, u'a', u'b', u'c', u'd', u'e', u'f'}, u"abc"},
      {{0xE705, 0xF800, u'a', u'b'}, u"ab"},  // fewer than the length
      {{0xE700, 0xF800, u'a'}, u""},
      {{0xE700, 0xF801, u'a'}, u"a"},  // length 256: the second's low byte is high
      {{0xE703, 0xF900, u'a'}, {0xE703, 0xF900, u'a'}},  // wrong marker: unchanged
      {{0xE703}, {0xE703}},                              // too short to be wrapped
      {u"plain", u"plain"},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(UnwrapWideText(kCases[i].text), kCases[i].unwrapped) << "case " << i;
  }
}

}  // namespace
}  // namespace ostrinel
