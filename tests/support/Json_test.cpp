/*
 * Checks the JSON reader through its public functions only: single values by kind and text, nested
 * ones by Find, and malformed input by getting no value. The table cases print their JSON on
 * failure, which tells which row broke.
 */
#include "support/Json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrinel::testing {
namespace {

// The string, number or literal text of a document holding one such value.
TEST(ParseJsonTest, ReadsScalars) {
  // Raw literals let the backslashes reach the reader as escapes; the row with bytes C3 A9 is an
  // ordinary literal, so the reader gets the bytes themselves.
  const struct {
    std::string json;
    JsonValue::Kind kind;
    std::string text;
  } cases[] = {
      {R"("plain")", JsonValue::Kind::kString, "plain"},
      {R"( "a\"b\\c\/d\n\t" )", JsonValue::Kind::kString, "a\"b\\c/d\n\t"},
      {R"("\u00e9\u20AC")", JsonValue::Kind::kString, "\xC3\xA9\xE2\x82\xAC"},
      {R"("\ud83d\ude00")", JsonValue::Kind::kString, "\xF0\x9F\x98\x80"},
      {"\"\xC3\xA9 as is\"", JsonValue::Kind::kString, "\xC3\xA9 as is"},
      {"-1.50e3", JsonValue::Kind::kNumber, "-1.50e3"},
      {"true", JsonValue::Kind::kBool, "true"},
      {"null", JsonValue::Kind::kNull, ""},
  };
  for (const auto& c : cases) {
    std::optional<JsonValue> value = ParseJson(c.json);
    ASSERT_TRUE(value) << c.json;
    EXPECT_EQ(value->kind, c.kind) << c.json;
    EXPECT_EQ(value->text, c.text) << c.json;
  }
}

TEST(ParseJsonTest, ReadsNestedArraysAndObjects) {
  std::optional<JsonValue> value =
      ParseJson(R"([ {"file": "a.pdf", "rows": {"x": "1", "y": ""}, "list": [1, [], {}]} ])");
  ASSERT_TRUE(value);
  ASSERT_EQ(value->items.size(), 1u);
  const JsonValue& entry = value->items[0];
  ASSERT_NE(entry.Find("file"), nullptr);
  EXPECT_EQ(entry.Find("file")->text, "a.pdf");
  // An empty string is still a string, distinct from null and from a missing member.
  EXPECT_EQ(entry.Find("rows")->Find("y")->kind, JsonValue::Kind::kString);
  EXPECT_EQ(entry.Find("list")->items.size(), 3u);
  EXPECT_EQ(entry.Find("missing"), nullptr);
}

TEST(ParseJsonTest, RefusesWhatIsNoJson) {
  const std::vector<std::string> cases = {
      "",       "[1,]",    "{\"a\" 1}",
      "\"open", "\"\\x\"", "\"\\ud83d\\u0041\"",
      "[1] 2",  "nul",     std::string(100, '[') + std::string(100, ']')};
  for (const std::string& json : cases) {
    EXPECT_FALSE(ParseJson(json)) << json;
  }
}

}  // namespace
}  // namespace ostrinel::testing
