/*
 * Converts between UTF-8 and UTF-16 in either byte order. The two transcoders decode one code
 * point at a time and pass it to a shared sink, which handles byte-order marks, invalid values and
 * surrogate pairs and can end the conversion early. Malformed input travels as U+FFFD, which the
 * validity test rejects, so it needs no separate error path. The UTF-16 to UTF-8 conversion
 * bypasses the sink and therefore keeps marks and noncharacters.
 */
#include "VovovODEUnicode.h"

#include <cstddef>

namespace ostrinel {
namespace {

char16_t SwapBytes(char16_t unit) {
  return static_cast<char16_t>((unit << 8) | (unit >> 8));
}

bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool IsTrail(unsigned char byte) {
  return byte >= 0x80 && byte <= 0xBF;
}

// Collects decoded code points, applying the mark and error rules and
// writing units in the target form.
class Utf16Sink {
 public:
  Utf16Sink(TVovovODEUtf16Form form, TVovovODEBomHandling bom, TVovovODEErrorHandling errors,
            std::u16string& out)
      : form_(form), bom_(bom), errors_(errors), out_(out) {
    // The output is emptied before any source is read, so the source and out must be different
    // strings.
    out_.clear();
    if (bom_ == TVovovODEBomHandling::Write) PutUnit(0xFEFF);
  }

  // False when conversion must stop before code_point.
  bool Put(char32_t code_point) {
    const bool first = first_;
    first_ = false;
    // Only the first decoded code point can be dropped as a mark; a second U+FEFF right after it
    // is kept.
    if (first && code_point == 0xFEFF && bom_ != TVovovODEBomHandling::Keep) return true;
    if (!IsValidCodePoint(code_point)) {
      // On Stop, out keeps what was converted so far. A genuine U+FFFD in the source stops the
      // conversion too, since it looks the same as a malformed sequence.
      if (errors_ == TVovovODEErrorHandling::Stop) return false;
      code_point = kReplacementCodePoint;
    }
    if (code_point <= 0xFFFF) {
      PutUnit(static_cast<char16_t>(code_point));
    } else {
      // U+1F600 gives the offset 0xF600: its upper bits 0x3D make the unit D83D and its low ten
      // bits 0x200 make DE00.
      const char32_t offset = code_point - 0x10000;
      PutUnit(static_cast<char16_t>(0xD800 + (offset >> 10)));
      PutUnit(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
    return true;
  }

 private:
  void PutUnit(char16_t unit) {
    // The written mark passes through here as well, so it has the byte order of the text after it.
    out_.push_back(form_ == TVovovODEUtf16Form::Swapped ? SwapBytes(unit) : unit);
  }

  TVovovODEUtf16Form form_;
  TVovovODEBomHandling bom_;
  TVovovODEErrorHandling errors_;
  std::u16string& out_;
  bool first_ = true;
};

// Decodes the sequence at p (avail > 0 bytes left) into code_point, U+FFFD
// when malformed, and gives the number of bytes it consumes.
size_t DecodeUtf8(const unsigned char* p, size_t avail, char32_t& code_point) {
  code_point = kReplacementCodePoint;
  const unsigned char lead = p[0];
  if (lead < 0x80) {
    code_point = lead;
    return 1;
  }
  // A stray continuation byte, C0 and C1 (which could only start overlong forms) and F5 and above
  // (beyond U+10FFFF) are skipped singly.
  if (lead < 0xC2 || lead > 0xF4) return 1;
  if (lead < 0xE0) {
    if (avail < 2) return 1;
    if (!IsTrail(p[1])) return 2;
    code_point = (char32_t{lead} & 0x1F) << 6 | (p[1] & 0x3F);
    return 2;
  }
  if (lead < 0xF0) {
    if (avail < 3) return 1;
    // The narrowed second-byte ranges exclude overlong forms and surrogates.
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    if (p[1] < low || p[1] > high) return 2;
    if (!IsTrail(p[2])) return 3;
    // E2 82 AC gives 0x2000, 0x80 and 0x2C, together U+20AC.
    code_point = (char32_t{lead} & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    return 3;
  }
  // A four-byte sequence cut short with three bytes left consumes two, and the third is then
  // decoded on its own.
  if (avail < 4) return avail < 3 ? 1 : 2;
  // These exclude overlong forms and values above U+10FFFF.
  const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
  const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
  if (p[1] < low || p[1] > high) return 2;
  if (!IsTrail(p[2])) return 3;
  if (!IsTrail(p[3])) return 4;
  code_point =
      (char32_t{lead} & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F);
  return 4;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  // Every form longer than one byte ends with the low six bits, so the branches above leave this
  // byte out. U+00E9 becomes C3 here followed by A9.
  out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

bool IsValidCodePoint(char32_t code_point) {
  if (code_point == kReplacementCodePoint || code_point > 0x10FFFF) return false;
  if (code_point >= 0xD800 && code_point <= 0xDFFF) return false;
  // The mask ignores the lowest bit and the plane, so one test catches the last two values of
  // every plane, such as U+1FFFF.
  if ((code_point & 0xFFFE) == 0xFFFE) return false;
  return code_point < 0xFDD0 || code_point > 0xFDEF;
}

bool Utf8ToUtf16(const std::string& source, TVovovODEUtf16Form target_form,
                 TVovovODEBomHandling bom, TVovovODEErrorHandling errors, std::u16string& out) {
  Utf16Sink sink(target_form, bom, errors, out);
  const auto* bytes = reinterpret_cast<const unsigned char*>(source.data());
  size_t pos = 0;
  while (pos < source.size()) {
    char32_t code_point;
    // The decoder consumes at least one byte and at most those left, so the loop advances and ends
    // exactly at the source's end.
    pos += DecodeUtf8(bytes + pos, source.size() - pos, code_point);
    if (!sink.Put(code_point)) return false;
  }
  return true;
}

bool RecodeUtf16(const std::u16string& source, TVovovODEUtf16Form source_form,
                 TVovovODEUtf16Form target_form, TVovovODEBomHandling bom,
                 TVovovODEErrorHandling errors, std::u16string& out) {
  auto unit_at = [&](size_t i) -> char32_t {
    return source_form == TVovovODEUtf16Form::Swapped ? SwapBytes(source[i]) : source[i];
  };
  Utf16Sink sink(target_form, bom, errors, out);
  size_t pos = 0;
  while (pos < source.size()) {
    char32_t code_point = unit_at(pos++);
    if (IsLowSurrogate(code_point)) {
      code_point = kReplacementCodePoint;
    } else if (IsHighSurrogate(code_point)) {
      if (pos == source.size()) {
        code_point = kReplacementCodePoint;
      } else {
        // The following unit is consumed even when it is no low surrogate: D800 0041 gives a
        // single U+FFFD and the 0041 is lost.
        const char32_t low = unit_at(pos++);
        code_point = IsLowSurrogate(low) ? 0x10000 + ((code_point - 0xD800) << 10) + (low - 0xDC00)
                                         : kReplacementCodePoint;
      }
    }
    if (!sink.Put(code_point)) return false;
  }
  return true;
}

std::string Utf16ToUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size(); ++pos) {
    char32_t c = text[pos];
    // The next unit is only peeked at here and consumed only when it completes a pair, so D800
    // 0041 gives U+FFFD followed by "A", unlike in RecodeUtf16.
    if (IsHighSurrogate(c) && pos + 1 < text.size() && IsLowSurrogate(text[pos + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++pos] - 0xDC00);
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      c = kReplacementCodePoint;
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace ostrinel
