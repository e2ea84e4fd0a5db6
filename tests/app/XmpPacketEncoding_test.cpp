#include "XmpPacketEncoding.h"

#include <gtest/gtest.h>

#include <string>

#include "Utf8.h"

namespace ostrinel {
namespace {

using namespace std::string_literals;

TEST(XmpPacketEncodingTest, ConvertsWideFormsToUtf8) {
  struct Case {
    std::string packet;
    std::string expected;
  };
  const Case cases[] = {
      // UTF-16LE with a byte-order mark; e-acute
      {"\xFF\xFE<\0a\0\xE9\0>\0"s, "<a\xC3\xA9>"},
      // UTF-16BE with a byte-order mark
      {"\xFE\xFF\0<\0a\0\xE9\0>"s, "<a\xC3\xA9>"},
      // UTF-16LE without a mark, known by "<" followed by a zero byte
      {"<\0?\0x\0"s, "<?x"},
      // UTF-16BE without a mark
      {"\0<\0?\0x"s, "<?x"},
      // UTF-32LE and UTF-32BE with marks, U+1F600 beyond the basic plane
      {"\xFF\xFE\0\0<\0\0\0\x00\xF6\x01\0"s, "<\xF0\x9F\x98\x80"},
      {"\0\0\xFE\xFF\0\0\0<\0\x01\xF6\x00"s, "<\xF0\x9F\x98\x80"},
      // UTF-32LE and UTF-32BE without marks
      {"<\0\0\0a\0\0\0"s, "<a"},
      {"\0\0\0<\0\0\0a"s, "<a"},
      // a surrogate pair, a lone low surrogate, and a dangling odd byte
      {"\xFF\xFE\x3D\xD8\x00\xDE\x00\xDC!"s, "\xF0\x9F\x98\x80\xEF\xBF\xBD"},
      // a lone high surrogate at the very end
      {"\xFE\xFF\0<\xD8\x3D"s, "<\xEF\xBF\xBD"},
      // UTF-8 with a mark loses the mark
      {"\xEF\xBB\xBF<a/>"s, "<a/>"},
      // UTF-8 and Latin-1 packets, short texts and the empty text pass unchanged
      {"<a>\xC3\xA9</a>", "<a>\xC3\xA9</a>"},
      {"<a>\xE9</a>", "<a>\xE9</a>"},
      {"<a", "<a"},
      {"", ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(XmpPacketToUtf8(cases[i].packet), cases[i].expected) << "case " << i;
  }
}

TEST(XmpPacketEncodingTest, TellsValidUtf8) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},                   // empty
      {"plain ascii", true},        // ASCII
      {"\xC3\xA9", true},           // two bytes
      {"\xE2\x82\xAC", true},       // three bytes
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF, the last code point
      {"\xE9t\xE9", false},         // Latin-1
      {"\xC0\xAF", false},          // overlong two-byte form
      {"\xE0\x80\xAF", false},      // overlong three-byte form
      {"\xF0\x80\x80\xAF", false},  // overlong four-byte form
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xE2\x82", false},          // truncated at the end
      {"\x80", false},              // a lone continuation byte
      {"\xC3\x28", false},          // a lead without its continuation
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(IsValidUtf8(cases[i].bytes), cases[i].valid) << "case " << i;
  }
}

}  // namespace
}  // namespace ostrinel
