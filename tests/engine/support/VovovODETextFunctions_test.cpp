/*
 * Runs tables of inputs through the byte-based text helpers: searching and slicing, trimming and
 * upper-casing, parsing integers and formatting them. Positions are 1-based throughout, with 0
 * meaning not found. Parsing reports bad input by returning the caller's default, while slicing
 * and formatting always yield some text, even for odd counts or widths. Each table puts ordinary
 * values beside the limits where arithmetic could overflow.
 */
#include "support/VovovODETextFunctions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace ostrinel {
namespace {

using namespace std::string_literals;

TEST(TextFunctionsTest, PositionsAndSlices) {
  struct PosCase {
    std::string sub, text;
    std::int64_t pos;
  };
  const PosCase kPos[] = {
      {"b", "abcb", 2},                                       // first occurrence, 1-based
      {"abc", "abc", 1},    {"x", "abc", 0}, {"", "abc", 0},  // the empty text is never found
      {"\0b"s, "a\0b"s, 2},                                   // bytes, NUL included
  };
  for (size_t i = 0; i < std::size(kPos); ++i) {
    EXPECT_EQ(TextPos(kPos[i].sub, kPos[i].text), kPos[i].pos) << "case " << i;
  }

  struct SubCase {
    std::int64_t start, count;
    std::string result;
  };
  // Raising a low start to 1 does not shorten the count: start 0 with count 2 still gives two
  // bytes. The rows with the 64-bit maximum need an end computed without overflow, since start
  // plus count would not fit.
  const SubCase kSub[] = {
      {2, 10, "bc"},  // count beyond the end
      {1, 2, "ab"},
      {0, 2, "ab"},  // start below 1 counts as 1
      {-5, 1, "a"},
      {3, 1, "c"},
      {4, 1, ""},  // start beyond the end
      {2, 0, ""},
      {2, -1, ""},
      {std::numeric_limits<std::int64_t>::max(), 1, ""},
      {1, std::numeric_limits<std::int64_t>::max(), "abc"},
  };
  for (size_t i = 0; i < std::size(kSub); ++i) {
    EXPECT_EQ(SubText("abc", kSub[i].start, kSub[i].count), kSub[i].result) << "case " << i;
  }
}

TEST(TextFunctionsTest, TrimAndUpper) {
  // The s suffix keeps the text after the embedded NUL. NUL and 0x01 go from the ends along with
  // the spaces, while the space inside "abc d" stays.
  EXPECT_EQ(TrimText(" \t\r\n\0abc d\x01 \x20"s), "abc d");
  EXPECT_EQ(TrimText("\xA0x\xFF"), "\xA0x\xFF");  // bytes above 0x7F are not blank
  EXPECT_EQ(TrimText("  "), "");
  // Only a to z change; bytes such as 0xE9 pass through, so UTF-8 sequences are not broken.
  EXPECT_EQ(UpperText("azAZ09\xE9\xFF-m"), "AZAZ09\xE9\xFF-M");
}

TEST(TextFunctionsTest, TextToInt) {
  // Fits in 32 bits, so the cast below keeps its value, and no row parses to it, so a returned
  // default cannot pass for a parsed number.
  constexpr std::int64_t kDefault = -777;
  struct Case {
    std::string text;
    std::int64_t int32_result;
    std::int64_t int64_result;
  };
  const Case kCases[] = {
      {"123", 123, 123},
      {"-42", -42, -42},
      {"+42", 42, 42},
      {"007", 7, 7},
      {"$4F", 79, 79},  // "$" and hexadecimal digits
      {"$ff", 255, 255},
      {"12x", kDefault, kDefault},  // not a number
      {"", kDefault, kDefault},
      {"-", kDefault, kDefault},
      {"+-1", kDefault, kDefault},
      {"$", kDefault, kDefault},
      {"$G", kDefault, kDefault},
      {"-$10", kDefault, kDefault},
      {" 5", kDefault, kDefault},  // callers trim first
      {"5 ", kDefault, kDefault},
      {"1.5", kDefault, kDefault},
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", -2147483648LL, -2147483648LL},
      {"2147483648", kDefault, 2147483648LL},  // out of 32-bit range
      {"$7FFFFFFF", 0x7FFFFFFF, 0x7FFFFFFF},
      {"$80000000", kDefault, 0x80000000LL},
      {"9223372036854775807", kDefault, std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", kDefault, kDefault},
      {"$7FFFFFFFFFFFFFFF", kDefault, std::numeric_limits<std::int64_t>::max()},
      {"$10000000000000000", kDefault, kDefault},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    // Both widths read the same text, so a row can differ only by range: "$80000000" is
    // 2147483648, which the 32-bit form refuses rather than wrapping to a negative number.
    EXPECT_EQ(TextToIntDef(kCases[i].text, static_cast<std::int32_t>(kDefault)),
              kCases[i].int32_result)
        << "case " << i;
    EXPECT_EQ(TextToInt64Def(kCases[i].text, kDefault), kCases[i].int64_result) << "case " << i;
  }
}

TEST(TextFunctionsTest, IntegerTexts) {
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(-12), "-12");
  // The lowest value has no positive counterpart in 64 bits, so formatting it by plain negation
  // would overflow.
  EXPECT_EQ(IntToText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");

  struct HexCase {
    std::int64_t value;
    int digits;
    std::string text;
  };
  // The digit count is a minimum: 0x1234 at 8 gains four zeros, while -1 at 2 still prints all
  // sixteen digits.
  const HexCase kHex[] = {
      {10, 2, "0A"},
      {255, 1, "FF"},  // never cut short
      {0, 0, "0"},
      {0x1234, 8, "00001234"},
      {-1, 2, "FFFFFFFFFFFFFFFF"},  // 64-bit two's complement
  };
  for (size_t i = 0; i < std::size(kHex); ++i) {
    EXPECT_EQ(IntToHexText(kHex[i].value, kHex[i].digits), kHex[i].text) << "case " << i;
  }

  struct PadCase {
    std::int64_t value;
    int width;
    std::string text;
  };
  // Width is a minimum for values from zero up, so 123 at 10 gains seven zeros and 7 at -2 gains
  // none. A negative value loses both sign and digits, which is why -5 at width 0 gives empty
  // text.
  const PadCase kPad[] = {
      {123, 10, "0000000123"},
      {-5, 3, "000"},         // a negative value gives width zeros
      {123456, 3, "123456"},  // a longer text is kept whole
      {0, 0, "0"},
      {-5, 0, ""},
      {7, -2, "7"},
      {12345678901LL, 10, "12345678901"},  // 64-bit offsets
  };
  for (size_t i = 0; i < std::size(kPad); ++i) {
    EXPECT_EQ(ZeroPadInt(kPad[i].value, kPad[i].width), kPad[i].text) << "case " << i;
  }
}

}  // namespace
}  // namespace ostrinel
