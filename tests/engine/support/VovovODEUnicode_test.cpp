#include "support/VovovODEUnicode.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrinel {
namespace {

using namespace std::string_literals;
using Form = TVovovODEUtf16Form;
using Bom = TVovovODEBomHandling;
using Errors = TVovovODEErrorHandling;

constexpr char16_t R = 0xFFFD;

std::u16string Swapped(const std::u16string& text) {
  std::u16string swapped;
  for (char16_t unit : text) swapped += static_cast<char16_t>((unit << 8) | (unit >> 8));
  return swapped;
}

TEST(UnicodeTest, Utf8DecodingAndReplacement) {
  struct Case {
    std::string bytes;
    std::u16string text;
  };
  const Case kCases[] = {
      {"report.pdf", u"report.pdf"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // a surrogate pair out
      {"\xF4\x8F\xBF\xBD", u"\U0010FFFD"},  // highest allowed plane
      {"\0"s, u"\0"s},
      {"\xE9", {R}},  // Latin-1 byte: invalid
      {"\xC3"
       "A",
       {R}},                     // a bad continuation is consumed
      {"\xC3", {R}},             // lead byte at the end
      {"\x80\xBF", {R, R}},      // lone continuation bytes
      {"\xC0\xAF", {R, R}},      // overlong lead bytes
      {"\xE0\x80\x80", {R, R}},  // overlong three-byte form
      {"\xED\xA0\x80", {R, R}},  // UTF-8 surrogate
      {"\xE2\x82"
       "A",
       {R}},                            // bad third byte: three consumed
      {"\xE2\x82", {R, R}},             // short: one byte, then a stray
      {"\xF0\x9F\x98", {R, R}},         // two follow: advance 2, then a stray
      {"\xF0\x9F", {R, R}},             // one follows: advance 1
      {"\xF4\x90\x80\x80", {R, R, R}},  // above U+10FFFF
      {"\xF0\x9F\x98"
       "A",
       {R}},  // bad fourth byte: four consumed
      {"\xF5\x80", {R, R}},
      {"\xEF\xBF\xBE"
       "a",
       {R, u'a'}},                // U+FFFE is a noncharacter
      {"\xEF\xB7\x90", {R}},      // U+FDD0 too
      {"\xF0\x9F\xBF\xBF", {R}},  // U+1FFFF too
      {"\xEF\xBF\xBD", {R}},      // U+FFFD stays
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    std::u16string out = u"stale";
    EXPECT_TRUE(Utf8ToUtf16(kCases[i].bytes, Form::Machine, Bom::Keep, Errors::Replace, out))
        << "case " << i;
    EXPECT_EQ(out, kCases[i].text) << "case " << i;
  }
}

TEST(UnicodeTest, Utf16DecodingAndReplacement) {
  struct Case {
    std::u16string source;
    std::u16string text;
  };
  const Case kCases[] = {
      {u"abc", u"abc"},
      {u"\U0001F600", u"\U0001F600"},
      {{0xDC00, u'a'}, {R, u'a'}},        // low surrogate alone
      {{u'a', 0xD800}, {u'a', R}},        // high surrogate at the end
      {{0xD800, u'a', u'b'}, {R, u'b'}},  // a high surrogate takes the next unit
      {{0xD800, 0xD800, 0xDC00}, {R, R}},
      {{0xFFFF}, {R}},
      {{0xD83F, 0xDFFE}, {R}},  // U+1FFFE
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    std::u16string out;
    EXPECT_TRUE(RecodeUtf16(kCases[i].source, Form::Machine, Form::Machine, Bom::Keep,
                            Errors::Replace, out))
        << "case " << i;
    EXPECT_EQ(out, kCases[i].text) << "case " << i;
    EXPECT_TRUE(RecodeUtf16(Swapped(kCases[i].source), Form::Swapped, Form::Swapped, Bom::Keep,
                            Errors::Replace, out))
        << "case " << i;
    EXPECT_EQ(out, Swapped(kCases[i].text)) << "swapped case " << i;
  }
}

TEST(UnicodeTest, ByteOrderMarks) {
  struct Case {
    std::u16string source;
    Bom bom;
    std::u16string text;
  };
  const Case kCases[] = {
      {u"\uFEFFa", Bom::Drop, u"a"},
      {u"\uFEFF\uFEFFa", Bom::Drop, u"\uFEFFa"},  // only the first is a mark
      {u"a\uFEFF", Bom::Drop, u"a\uFEFF"},
      {u"a", Bom::Write, u"\uFEFFa"},
      {u"\uFEFFa", Bom::Write, u"\uFEFFa"},  // exactly one mark
      {u"", Bom::Write, u"\uFEFF"},
      {u"\uFEFFa", Bom::Keep, u"\uFEFFa"},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    std::u16string out;
    RecodeUtf16(kCases[i].source, Form::Machine, Form::Machine, kCases[i].bom, Errors::Replace,
                out);
    EXPECT_EQ(out, kCases[i].text) << "case " << i;
    Utf8ToUtf16(Utf16ToUtf8(kCases[i].source), Form::Machine, kCases[i].bom, Errors::Replace, out);
    EXPECT_EQ(out, kCases[i].text) << "utf-8 case " << i;
  }
  std::u16string out;
  RecodeUtf16(u"a", Form::Machine, Form::Swapped, Bom::Write, Errors::Replace, out);
  EXPECT_EQ(out, Swapped(u"\uFEFFa"));
}

TEST(UnicodeTest, StopAtFirstError) {
  std::u16string out;
  EXPECT_FALSE(
      Utf8ToUtf16("ab\xFF"
                  "cd",
                  Form::Machine, Bom::Keep, Errors::Stop, out));
  EXPECT_EQ(out, u"ab");
  EXPECT_FALSE(RecodeUtf16({u'a', 0xDC00, u'b'}, Form::Machine, Form::Machine, Bom::Keep,
                           Errors::Stop, out));
  EXPECT_EQ(out, u"a");
  EXPECT_TRUE(Utf8ToUtf16("ok", Form::Machine, Bom::Keep, Errors::Stop, out));
  EXPECT_EQ(out, u"ok");
}

TEST(UnicodeTest, Utf16ToUtf8) {
  struct Case {
    std::u16string text;
    std::string bytes;
  };
  const Case kCases[] = {
      {u"a\u00E9\u20AC\U0001F600", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {u"\uFFFE", "\xEF\xBF\xBE"},        // noncharacters are kept
      {{0xD800, u'x'}, "\xEF\xBF\xBDx"},  // unpaired surrogates are not
      {{u'x', 0xDC00}, "x\xEF\xBF\xBD"},
      {u"", ""},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(Utf16ToUtf8(kCases[i].text), kCases[i].bytes) << "case " << i;
  }
  // Every valid code point survives the round trip through UTF-8.
  for (char32_t c = 1; c <= 0x10FFFF; c += 97) {
    if (!IsValidCodePoint(c)) continue;
    std::u16string wide(1, static_cast<char16_t>(c));
    if (c > 0xFFFF) {
      wide = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
              static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
    }
    std::u16string back;
    ASSERT_TRUE(Utf8ToUtf16(Utf16ToUtf8(wide), Form::Machine, Bom::Keep, Errors::Stop, back))
        << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(back, wide) << std::hex << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace ostrinel
