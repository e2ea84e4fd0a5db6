#include "Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrinel {
namespace {

TEST(Base64Test, StandardAlphabetWithPadding) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      // The test vectors of RFC 4648: every length of the last group.
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xFB\xFF\xBF", "+/+/"},          // the last two characters of the alphabet
      {std::string("\0\0", 2), "AAA="},  // zero bytes count
      {"caf\xE9.pdf", "Y2Fm6S5wZGY="},   // a name in ISO-8859-1
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Base64(cases[i].bytes), cases[i].text) << "row " << i;
  }
}

}  // namespace
}  // namespace ostrinel
