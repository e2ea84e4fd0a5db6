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

// DEL and the C1 controls (U+0080-U+009F) need no escape in JSON, but written raw
// they would steer a terminal that shows the output; their \u escapes read back as
// the same characters.
std::string JsonString(std::string_view bytes) {
  const bool utf8 = IsValidUtf8(bytes);
  std::string out = "\"";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '"' || c == '\\') {
      AppendEscaped(out, c);
    } else if (byte >= 0x80 && !utf8) {
      if (byte <= 0x9F) {
        AppendEscaped(out, c);
      } else {
        AppendUtf8(out, byte);
      }
    } else if (utf8 && byte == 0xC2 && i + 1 < bytes.size() &&
               static_cast<unsigned char>(bytes[i + 1]) <= 0x9F) {
      AppendEscaped(out, bytes[++i]);
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

}  // namespace ostrinel
