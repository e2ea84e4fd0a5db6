#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrinel {

// A member to add to a JSON object: its name and its value as JSON text.
using JsonMember = std::pair<std::string, std::string>;

// The JSON object `object` (its text, laid out over lines or not) as one line,
// for JSON Lines output: white space outside strings is dropped, and members are
// appended before the closing brace. Strings in `object` must have their control
// characters escaped (as JsonString does), so no line end survives.
std::string JsonLine(std::string_view object, const std::vector<JsonMember>& members);

// A JSON array of the strings given, each written by JsonString.
std::string JsonStringArray(const std::vector<std::string>& texts);

}  // namespace ostrinel
