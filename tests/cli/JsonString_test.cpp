#include "JsonString.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrinel {
namespace {

TEST(JsonStringTest, EscapesAndKeepsEveryByteAsACharacter) {
  const struct {
    std::string bytes;
    std::string json;
  } cases[] = {
      {"", "\"\""},
      {"a\"b\\c/", "\"a\\\"b\\\\c/\""},       // quote, backslash; slash as is
      {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},  // short escapes
      {std::string("\x00\x01\x1F\x7F", 4), "\"\\u0000\\u0001\\u001f\\u007f\""},  // other controls
      {"caf\xC3\xA9 \xE2\x82\xAC", "\"caf\xC3\xA9 \xE2\x82\xAC\""},  // valid UTF-8 kept
      {"\xC2\x80\xC2\x9B\xC2\x9F\xC2\xA0", "\"\\u0080\\u009b\\u009f\xC2\xA0\""},  // C1 controls
      {"caf\xE9 \x80\x9B", "\"caf\xC3\xA9 \\u0080\\u009b\""},  // otherwise read as Latin-1
      {"\xC3\xA9\xFF", "\"\xC3\x83\xC2\xA9\xC3\xBF\""},  // one bad byte: all Latin-1
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(JsonString(cases[i].bytes), cases[i].json) << "case " << i;
  }
}

}  // namespace
}  // namespace ostrinel
