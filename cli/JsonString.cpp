#include "JsonString.h"

#include <cstdio>

#include "Utf8.h"

namespace ostrinel {
namespace {

void AppendEscaped(std::string& out, char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
  out += escape;
}

}  // namespace

std::string JsonString(std::string_view bytes) {
  const bool utf8 = IsValidUtf8(bytes);
  std::string out = "\"";
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || c == '"' || c == '\\') {
      AppendEscaped(out, c);
    } else if (byte >= 0x80 && !utf8) {
      AppendUtf8(out, byte);
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

}  // namespace ostrinel
