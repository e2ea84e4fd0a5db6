/*
 * Checks that JsonLine drops the layout of a JSON object and appends members before its closing
 * brace, and that JsonStringArray quotes plain strings.
 */
#include "JsonLine.h"

#include <gtest/gtest.h>

namespace ostrinel {
namespace {

TEST(JsonLineTest, PutsAnObjectOnOneLineWithMembersAdded) {
  const struct {
    std::string object;
    // Names are plain, values already JSON: s with "ok" gives "s":"ok", with no comma before it
    // when the object is empty.
    std::vector<JsonMember> members;
    std::string line;
  } cases[] = {
      {"{\n  \"a\": 1,\n  \"b\": [ 2, 3 ]\n}", {}, "{\"a\":1,\"b\":[2,3]}"},
      // white space and escaped quotes inside strings stay
      {"{ \"t\": \"x \\\" y \\\\\" }", {{"s", "\"ok\""}}, "{\"t\":\"x \\\" y \\\\\",\"s\":\"ok\"}"},
      {"{}", {{"s", "\"ok\""}, {"r", "[]"}}, "{\"s\":\"ok\",\"r\":[]}"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(JsonLine(cases[i].object, cases[i].members), cases[i].line) << "case " << i;
  }
  // Unlike member values, these strings come in raw and are escaped: a"b becomes "a\"b".
  EXPECT_EQ(JsonStringArray({}), "[]");
  EXPECT_EQ(JsonStringArray({"xmp", "a\"b"}), "[\"xmp\",\"a\\\"b\"]");
}

}  // namespace
}  // namespace ostrinel
