#pragma once

// A small reader of JSON text, for tests that judge what `ostrinel show
// --json` and `exiftool -json` print. Numbers keep their text, so a title
// of "1.50" and the number 1.50 compare alike.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrinel::testing {

struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };

  Kind kind = Kind::kNull;
  std::string text;              // a string's UTF-8 text, a number's text, "true" or "false"
  std::vector<JsonValue> items;  // an array's items
  std::vector<std::pair<std::string, JsonValue>> members;  // an object's members, in order

  // The member named key of an object; nullptr when there is none.
  const JsonValue* Find(const std::string& key) const;
};

// The value that text holds; nothing when text is no JSON (or nests deeper
// than tests ever need). Bytes of 0x80 and above pass through strings as
// they are: callers that need valid UTF-8 check it themselves.
std::optional<JsonValue> ParseJson(const std::string& text);

}  // namespace ostrinel::testing
