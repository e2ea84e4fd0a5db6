/*
 * Checks the ASCII85 decoder against fixed pairs of text and bytes, then the encoder against pairs
 * of its own and by feeding its output back to the decoder. Decoded bytes are compared as hex, and
 * each table row names its case when it fails.
 */
#include "filters/VovovODEASCII85.h"

#include <gtest/gtest.h>

#include "helpers/HexBytes.h"

namespace ostrinel {
namespace {

using test::ToHex;

TEST(DecodeASCII85Test, Decodes) {
  struct Case {
    const char* what;
    std::string text;
    std::string bytes;
  };
  // A final group of n digits stands for n - 1 bytes, with the missing digits taken as 84. In "@/"
  // the digits are 31 and 14: filled with 84 they give 0x6100A151, whose first byte is "a"; filled
  // with 0 the first byte would be 0x60.
  const Case cases[] = {
      {"whole groups", "9jqo^BlbD-BleB1DJ+*+F(f,q~>", "Man is distinguished"},
      {"white space inside groups", "9jqo^ Blb\nD-BleB1\r\nDJ+*+F(f,q \t~>\n",
       "Man is distinguished"},
      {"z between groups", "@:E_WzAS,Rg~>", std::string("abcd\0\0\0\0efgh", 12)},
      {"final group of 4", "@:E^~>", "abc"},
      {"final group of 3", "@:B~>", "ab"},
      {"final group of 2", "@/~>", "a"},
      {"final group of 1 gives nothing", "@:E_W@~>", "abcd"},
      {"highest final group", "s8W*~>", "\xff\xff\xff"},
      {"highest whole group", "s8W-!~>", "\xff\xff\xff\xff"},
      {"group above 32 bits gives zeros", "uuuuu~>", std::string(4, '\0')},
      {"bytes outside the alphabet ignored", "@:E{|}v_W~>", "abcd"},
      {"missing end marker", "@:E^", "abc"},
      {"text after the end marker ignored", "@:E_W~>@:E_W", "abcd"},
      {"end marker only", "~>", ""},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToHex(DecodeASCII85(c.text)), ToHex(c.bytes)) << c.what;
}

TEST(EncodeASCII85Test, EncodesWhatTheDecoderReadsBack) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"whole group", "abcd", "@:E_W~>"},
      {"zero group as z", std::string("abcd\0\0\0\0efgh", 12), "@:E_WzAS,Rg~>"},
      {"final group of 3", "abc", "@:E^~>"},
      {"final group of 1", "a", "@/~>"},
      {"final zeros are no z", std::string(3, '\0'), "!!!!~>"},
      {"highest group", "\xff\xff\xff\xff", "s8W-!~>"},
      {"nothing", "", "~>"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeASCII85(c.bytes), c.text) << c.what;
  std::string every;
  // Steps of 7 reach all 256 byte values, as 7 and 256 share no factor. The 1000 bytes make 250
  // whole groups, so short final groups are left to the table.
  for (int i = 0; i < 1000; ++i) every += static_cast<char>(i * 7 % 256);
  std::string text = EncodeASCII85(every);
  EXPECT_EQ(ToHex(DecodeASCII85(text)), ToHex(every));
  EXPECT_NE(text.find('\n'), std::string::npos) << "long text is broken into lines";
}

}  // namespace
}  // namespace ostrinel
