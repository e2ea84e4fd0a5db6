#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrinel {
namespace {

// The length of the well-formed sequence a text begins with, as the readers of file
// names that are not UTF-8 step through them: 0 leaves exactly one byte to escape.
TEST(Utf8Test, SequenceAtMeasuresOnlyWellFormedSequences) {
  const struct {
    std::string text;
    std::size_t length;
  } cases[] = {
      {"", 0},
      {"a\xFF", 1},             // ASCII, whatever follows
      {"\xC3\xA9x", 2},         // two bytes
      {"\xE2\x98\x83", 3},      // three bytes
      {"\xF0\x9F\x98\x80", 4},  // four bytes
      {"\xE9t", 0},             // ISO-8859-1
      {"\xFF", 0},              // never in UTF-8
      {"\x80", 0},              // a continuation byte alone
      {"\xE2\x82", 0},          // cut short at the end
      {"\xE2\x82x", 0},         // cut short before ASCII
      {"\xC0\xAF", 0},          // overlong '/'
      {"\xE0\x80\xAF", 0},      // overlong, three bytes
      {"\xED\xA0\x80", 0},      // an encoded surrogate
      {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
      {"\xEF\xBF\xBD", 3},      // U+FFFD itself is a character
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Utf8SequenceAt(cases[i].text), cases[i].length) << "row " << i;
  }
}

}  // namespace
}  // namespace ostrinel
