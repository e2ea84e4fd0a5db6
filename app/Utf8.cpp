/*
 * Checks UTF-8 and writes single code points in it. The lead byte fixes the length of a sequence;
 * the validator then decodes the whole sequence, because some faults show only in the finished
 * code point. Utf8SequenceAt reuses that validator on just the first sequence.
 */
#include "Utf8.h"

#include <cstddef>
#include <cstdint>

namespace ostrinel {
namespace {

bool IsSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// Length of the sequence a lead byte opens, 0 for a byte that cannot lead.
std::size_t SequenceLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 could open only overlong forms of codes below 0x80, so they count as no lead.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const auto lead = static_cast<std::uint8_t>(bytes[pos]);
    const std::size_t length = SequenceLength(lead);
    if (length == 0 || length > bytes.size() - pos) return false;
    // The mask keeps the payload bits of the lead byte. For E2 82 AC it is 0x7F >> 3 = 0x0F, so c
    // goes from 2 to 0x82 to 0x20AC.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<std::uint8_t>(bytes[pos + i]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong three- and four-byte forms and surrogates pass the lead-byte test.
    if ((length == 3 && c < 0x800) || (length == 4 && c < 0x10000) || c > 0x10FFFF ||
        IsSurrogate(c)) {
      return false;
    }
    pos += length;
  }
  return true;
}

std::size_t Utf8SequenceAt(std::string_view text) {
  if (text.empty()) return 0;
  const std::size_t length = SequenceLength(static_cast<std::uint8_t>(text[0]));
  if (length == 0 || length > text.size()) return 0;
  // Cut to one sequence, so that malformed bytes further on do not affect the answer.
  return IsValidUtf8(text.substr(0, length)) ? length : 0;
}

void AppendUtf8(std::string& out, char32_t code_point) {
  char32_t c = code_point;
  if (IsSurrogate(c) || c > 0x10FFFF) c = kReplacementCharacter;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace ostrinel
