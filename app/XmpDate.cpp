#include "XmpDate.h"

#include <cstddef>
#include <cstdio>
#include <ctime>

#include "LocalTime.h"
#include "TrimControls.h"

namespace ostrinel {
namespace {

// Reads the fixed-width fields of a date text from left to right.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }

  bool Take(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  // Exactly count decimal digits.
  bool Number(int count, int* value) {
    if (text_.size() - pos_ < static_cast<std::size_t>(count)) return false;
    int result = 0;
    for (int i = 0; i < count; ++i) {
      const char c = text_[pos_ + i];
      if (c < '0' || c > '9') return false;
      result = result * 10 + (c - '0');
    }
    pos_ += count;
    *value = result;
    return true;
  }

  // One digit or more, their value not needed.
  bool SkipDigits() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

struct ParsedTime {
  DateTime wall;
  bool has_zone = false;
  int offset_minutes = 0;  // east of UTC
};

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The zone designator, when there is one; false when one is malformed.
bool ReadZone(Cursor& cursor, ParsedTime* time) {
  if (cursor.Take('Z')) {
    time->has_zone = true;
    return true;
  }
  const bool east = cursor.Take('+');
  if (!east && !cursor.Take('-')) return true;
  int hours = 0, minutes = 0;
  if (!cursor.Number(2, &hours) || !cursor.Take(':') || !cursor.Number(2, &minutes) || hours > 23 ||
      minutes > 59) {
    return false;
  }
  time->has_zone = true;
  time->offset_minutes = (east ? 1 : -1) * (hours * 60 + minutes);
  return true;
}

// "hh:mm[:ss[.s+]][zone]" after the "T"; the date fields are already in time->wall.
bool ReadTime(Cursor& cursor, ParsedTime* time) {
  DateTime& t = time->wall;
  if (!cursor.Number(2, &t.hour) || !cursor.Take(':') || !cursor.Number(2, &t.minute)) {
    return false;
  }
  if (cursor.Take(':')) {
    if (!cursor.Number(2, &t.second)) return false;
    if (cursor.Take('.') && !cursor.SkipDigits()) return false;
  }
  return ReadZone(cursor, time) && cursor.AtEnd() && t.hour < 24 && t.minute < 60 && t.second < 60;
}

// The UTC wall time of a time read with an offset.
std::optional<DateTime> ToUtc(const ParsedTime& time) {
  std::tm broken{};
  broken.tm_year = time.wall.year - 1900;
  broken.tm_mon = time.wall.month - 1;
  broken.tm_mday = time.wall.day;
  broken.tm_hour = time.wall.hour;
  broken.tm_min = time.wall.minute - time.offset_minutes;
  broken.tm_sec = time.wall.second;
  const std::time_t instant = timegm(&broken);  // normalises the shifted minutes
  std::tm utc{};
  if (gmtime_r(&instant, &utc) == nullptr) return std::nullopt;
  return DateTime{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour,        utc.tm_min,     utc.tm_sec};
}

std::string Format(const DateTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

}  // namespace

std::optional<std::string> ParseXmpDate(std::string_view value) {
  const std::string_view text = TrimControls(value);
  Cursor cursor(text);
  ParsedTime time;
  DateTime& t = time.wall;
  if (!cursor.Number(4, &t.year)) return std::nullopt;
  if (cursor.AtEnd()) return std::string(text);
  if (!cursor.Take('-') || !cursor.Number(2, &t.month) || t.month < 1 || t.month > 12) {
    return std::nullopt;
  }
  if (cursor.AtEnd()) return std::string(text);
  if (!cursor.Take('-') || !cursor.Number(2, &t.day) || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month)) {
    return std::nullopt;
  }
  if (cursor.AtEnd()) return std::string(text);
  if (!cursor.Take('T') || !ReadTime(cursor, &time)) return std::nullopt;
  if (!time.has_zone) return Format(t);
  const std::optional<DateTime> utc = ToUtc(time);
  const std::optional<DateTime> local = utc ? UtcToLocal(*utc) : std::nullopt;
  if (!local) return std::nullopt;
  return Format(*local);
}

}  // namespace ostrinel
