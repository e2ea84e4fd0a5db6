/*
 * Turns a day count into text by scanning a picture pattern once, left to right. The count is
 * split into calendar fields up front; each run of one letter then becomes one number, while
 * quoted text and other characters are copied. The only state carried between runs is the last
 * field letter, which decides whether m means month or minute.
 */
#include "VovovODEDateFormat.h"

#include "VovovODETextFunctions.h"

namespace ostrinel {
namespace {

char UpperLetter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The number for a run of letter, or -1 when letter is no date-time letter.
int FieldValue(char letter, const TVovovODEDateParts& parts, bool minute_for_m) {
  switch (letter) {
    case 'Y':
      return parts.Year;
    case 'M':
      return minute_for_m ? parts.Minute : parts.Month;
    case 'D':
      return parts.Day;
    case 'H':
      return parts.Hour;
    case 'N':
      return parts.Minute;
    case 'S':
      return parts.Second;
    case 'Z':
      return parts.Millisecond;
    default:
      return -1;
  }
}

// The digits of a field written by a run of length run.
std::string FieldText(char letter, int value, size_t run) {
  // For 2005, y and yy give 05, while yyy and longer give 2005.
  if (letter == 'Y') return run <= 2 ? ZeroPadInt(value % 100, 2) : ZeroPadInt(value, 4);
  if (letter == 'Z') return run >= 3 ? ZeroPadInt(value, 3) : IntToText(value);
  return run >= 2 ? ZeroPadInt(value, 2) : IntToText(value);
}

}  // namespace

std::string FormatDateText(const std::string& pattern, TVovovODEDateTime date_time) {
  const TVovovODEDateParts parts = DecodeDayCount(date_time);
  std::string out;
  char last_field = 0;
  size_t pos = 0;
  while (pos < pattern.size()) {
    const char c = pattern[pos];
    if (c == '\'' || c == '"') {
      size_t close = pattern.find(c, pos + 1);
      // An unclosed quote takes the rest of the pattern; pos then passes the end and the loop
      // stops.
      if (close == std::string::npos) close = pattern.size();
      out.append(pattern, pos + 1, close - pos - 1);
      pos = close + 1;
      continue;
    }
    const char letter = UpperLetter(c);
    const int value = FieldValue(letter, parts, last_field == 'H');
    if (value < 0) {
      out += c;
      ++pos;
      continue;
    }
    size_t run = 1;
    while (pos + run < pattern.size() && UpperLetter(pattern[pos + run]) == letter) ++run;
    out += FieldText(letter, value, run);
    // Literals don't reset this, so the mm in "hh:mm" is the minute, but in "hh:nn mm" it is the
    // month.
    last_field = letter;
    pos += run;
  }
  return out;
}

}  // namespace ostrinel
