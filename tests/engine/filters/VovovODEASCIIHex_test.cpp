/*
 * Checks the hexadecimal decoder on well-formed and irregular text, then the encoder on fixed
 * results and by a round trip through the decoder.
 */
#include "filters/VovovODEASCIIHex.h"

#include <gtest/gtest.h>

#include "helpers/HexBytes.h"

namespace ostrinel {
namespace {

using test::ToHex;

TEST(DecodeASCIIHexTest, Decodes) {
  struct Case {
    const char* what;
    std::string text;
    std::string bytes;
  };
  // Skipped bytes do not break a pair: in "4g d~61>" the 4 still joins the d, giving 4D 61. A lone
  // last digit is the high half of its byte, so "6" becomes 0x60.
  const Case cases[] = {
      {"pairs of either case", "4d616E>", "Man"},
      {"white space between and inside pairs", " 4 d\r\n61\t6e >", "Man"},
      {"every byte value", "00ff7F80>", std::string("\x00\xff\x7f\x80", 4)},
      {"final lone digit padded with 0", "4d6>", "M`"},
      {"bytes outside the alphabet ignored", "4g d~61>", "Ma"},
      {"missing end marker", "4d61", "Ma"},
      {"text after the end marker ignored", "4d>61", "M"},
      {"end marker only", ">", ""},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToHex(DecodeASCIIHex(c.text)), ToHex(c.bytes)) << c.what;
}

TEST(EncodeASCIIHexTest, EncodesWhatTheDecoderReadsBack) {
  EXPECT_EQ(EncodeASCIIHex(std::string("\x00\xffMa", 4)), "00FF4D61>");
  EXPECT_EQ(EncodeASCIIHex(""), ">");
  std::string every;
  for (int i = 0; i < 1000; ++i) every += static_cast<char>(i % 256);
  std::string text = EncodeASCIIHex(every);
  EXPECT_EQ(ToHex(DecodeASCIIHex(text)), ToHex(every));
  // The round trip above therefore also needs the decoder to skip the encoder's own line breaks.
  EXPECT_NE(text.find('\n'), std::string::npos) << "long text is broken into lines";
}

}  // namespace
}  // namespace ostrinel
