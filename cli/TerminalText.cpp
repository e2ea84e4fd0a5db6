/*
 * Makes outside text fit for a terminal in one left-to-right pass, shared by both public
 * functions, which differ only in whether layout characters are kept. Each step measures the UTF-8
 * sequence at the current byte, then escapes or copies it whole. A byte that opens no sequence is
 * escaped alone, and the pass resumes at the next byte.
 */
#include "TerminalText.h"

#include <cstdint>
#include <cstdio>

#include "Utf8.h"

namespace ostrinel {
namespace {

// The length of the well-formed UTF-8 sequence at text[at], or 0 when the byte there
// does not open one.
std::size_t SequenceAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  // 80 to BF only continue a sequence, and C0 and C1 could only open overlong forms, so none of
  // them counts as a lead.
  const std::size_t length = lead < 0x80   ? 1
                             : lead < 0xC2 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                                           : 4;
  // A sequence cut off by the end of the text counts as malformed. The subtraction cannot wrap,
  // since at is below text.size().
  if (length == 0 || length > text.size() - at) return 0;
  return IsValidUtf8(text.substr(at, length)) ? length : 0;
}

void AppendEscape(std::string& out, const char* form, unsigned value) {
  char escape[8];
  std::snprintf(escape, sizeof escape, form, value);
  out += escape;
}

// True for the layout characters TerminalBlock keeps at text[at].
bool IsKeptLayout(std::string_view text, std::size_t at) {
  const char c = text[at];
  return c == '\n' || c == '\t' || (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
}

std::string Escaped(std::string_view text, bool keep_layout) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<std::uint8_t>(text[at]);
    const std::size_t length = SequenceAt(text, at);
    if (length == 0) {
      AppendEscape(out, "\\x%02X", byte);
      at += 1;
      continue;
    }
    if ((byte < 0x20 || byte == 0x7F) && !(keep_layout && IsKeptLayout(text, at))) {
      AppendEscape(out, "\\x%02x", byte);
    } else if (byte == 0xC2 && static_cast<std::uint8_t>(text[at + 1]) <= 0x9F) {
      AppendEscape(out, "\\u%04x", static_cast<std::uint8_t>(text[at + 1]));
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

}  // namespace

std::string TerminalText(std::string_view text) {
  return Escaped(text, false);
}

std::string TerminalBlock(std::string_view text) {
  return Escaped(text, true);
}

}  // namespace ostrinel
