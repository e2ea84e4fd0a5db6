/*
 * Flattens JSON text to one line by tracking whether each character is inside a string, then
 * splices extra members in before the closing brace.
 */
#include "JsonLine.h"

#include "JsonString.h"

namespace ostrinel {
namespace {

bool IsJsonSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// json without the white space between its tokens.
std::string Compact(std::string_view json) {
  std::string line;
  bool in_string = false;
  bool escaped = false;
  for (char c : json) {
    if (in_string) {
      // Uses escaped as the previous character left it: in "a\\" the second backslash clears it,
      // so the last quote ends the string.
      in_string = escaped || c != '"';
      escaped = !escaped && c == '\\';
    } else if (IsJsonSpace(c)) {
      continue;
    } else {
      in_string = c == '"';
    }
    line += c;
  }
  return line;
}

}  // namespace

std::string JsonLine(std::string_view object, const std::vector<JsonMember>& members) {
  std::string line = Compact(object);
  // Text that does not end in a closing brace comes back compacted, without the members.
  if (line.empty() || line.back() != '}') return line;
  line.pop_back();
  for (const JsonMember& member : members) {
    if (line.back() != '{') line += ',';
    line += JsonString(member.first) + ":" + member.second;
  }
  return line + "}";
}

std::string JsonStringArray(const std::vector<std::string>& texts) {
  std::string array = "[";
  for (const std::string& text : texts) {
    if (array.size() > 1) array += ',';
    array += JsonString(text);
  }
  return array + "]";
}

}  // namespace ostrinel
