#include "TerminalText.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrinel {
namespace {

// What TerminalText and TerminalBlock write of a text; the rows hold the controls a
// file may carry to steer a terminal.
TEST(TerminalTextTest, EveryControlIsAVisibleEscape) {
  const struct {
    std::string text;
    std::string line;   // TerminalText
    std::string block;  // TerminalBlock
  } cases[] = {
      {"", "", ""},
      {"plain \\x1b caf\xC3\xA9 \xE2\x82\xAC", "plain \\x1b caf\xC3\xA9 \xE2\x82\xAC",
       "plain \\x1b caf\xC3\xA9 \xE2\x82\xAC"},  // a backslash and other UTF-8 as they are
      {"\x1b[2J", "\\x1b[2J", "\\x1b[2J"},       // clear the screen
      {"\x1b]52;c;ZXZpbA==\x07", "\\x1b]52;c;ZXZpbA==\\x07",
       "\\x1b]52;c;ZXZpbA==\\x07"},                                  // set the clipboard
      {std::string("a\0b\x7f", 4), "a\\x00b\\x7f", "a\\x00b\\x7f"},  // NUL and DEL
      {"\xC2\x9B"
       "31m \xC2\x80\xC2\x9F\xC2\xA0",
       "\\u009b31m \\u0080\\u009f\xC2\xA0",
       "\\u009b31m \\u0080\\u009f\xC2\xA0"},  // C1 controls; U+00A0 is none
      {"\x9B"
       "31m \xE9t\xC3",
       "\\x9B31m \\xE9t\\xC3", "\\x9B31m \\xE9t\\xC3"},  // not UTF-8: uppercase
      {"\xC0\x9B \xED\xA0\x80", "\\xC0\\x9B \\xED\\xA0\\x80",
       "\\xC0\\x9B \\xED\\xA0\\x80"},  // an overlong form and a surrogate are not UTF-8 either
      {"caf\xE9\x1b.pdf", "caf\\xE9\\x1b.pdf",
       "caf\\xE9\\x1b.pdf"},  // a byte of an ISO-8859-1 name beside a control: told apart
      {"a\tb\nc\r\nd\re", "a\\x09b\\x0ac\\x0d\\x0ad\\x0de",
       "a\tb\nc\r\nd\\x0de"},  // layout: kept only in a block, a lone CR never
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(TerminalText(cases[i].text), cases[i].line) << "case " << i;
    EXPECT_EQ(TerminalBlock(cases[i].text), cases[i].block) << "case " << i;
  }
}

}  // namespace
}  // namespace ostrinel
