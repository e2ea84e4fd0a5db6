/*
 * Turns an XMP date into the text to display. ParseXmpDate moves one cursor through the value from
 * year to zone and may stop after the year, the month or the day; such partial dates come back as
 * written, only trimmed. A time with a zone goes through UTC to local time, one without keeps its
 * wall time, and a malformed value gives nullopt.
 */
#include "XmpDate.h"

#include <cstddef>
#include <cstdio>
#include <ctime>

#include "DateFields.h"
#include "LocalTime.h"
#include "TrimControls.h"

namespace ostrinel {
namespace {

struct ParsedTime {
  DateTime wall;
  bool has_zone = false;
  int offset_minutes = 0;  // east of UTC
};

// The zone designator, when there is one; false when one is malformed.
bool ReadZone(DateFields& cursor, ParsedTime* time) {
  if (cursor.Take('Z')) {
    time->has_zone = true;
    return true;
  }
  const bool east = cursor.Take('+');
  // No designator is not an error: has_zone stays false, and AtEnd in ReadTime then refuses
  // anything else that follows.
  if (!east && !cursor.Take('-')) return true;
  int hours = 0, minutes = 0;
  if (!cursor.Number(2, &hours) || !cursor.Take(':') || !cursor.Number(2, &minutes) || hours > 23 ||
      minutes > 59) {
    return false;
  }
  time->has_zone = true;
  // The sign covers hours and minutes alike: -05:30 gives -330, not -270.
  time->offset_minutes = (east ? 1 : -1) * (hours * 60 + minutes);
  return true;
}

// "hh:mm[:ss[.s+]][zone]" after the "T"; the date fields are already in time->wall.
bool ReadTime(DateFields& cursor, ParsedTime* time) {
  DateTime& t = time->wall;
  if (!cursor.Number(2, &t.hour) || !cursor.Take(':') || !cursor.Number(2, &t.minute)) {
    return false;
  }
  if (cursor.Take(':')) {
    if (!cursor.Number(2, &t.second)) return false;
    // Fractions of a second are passed over and not kept, but a point needs digits after it.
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
  // Wall time is UTC plus the offset, so the offset is subtracted. For 01:15+02:00 the minute
  // becomes 15 - 120 = -105, which timegm carries to 23:15 on the day before.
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
  DateFields cursor(text);
  ParsedTime time;
  DateTime& t = time.wall;
  if (!cursor.Number(4, &t.year)) return std::nullopt;
  if (cursor.AtEnd()) return std::string(text);
  if (!cursor.Take('-') || !cursor.Number(2, &t.month) || t.month < 1 || t.month > 12) {
    return std::nullopt;
  }
  if (cursor.AtEnd()) return std::string(text);
  // The month has passed its range check by now, so DaysInMonth gets a value from 1 to 12.
  if (!cursor.Take('-') || !cursor.Number(2, &t.day) || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month)) {
    return std::nullopt;
  }
  if (cursor.AtEnd()) return std::string(text);
  if (!cursor.Take('T') || !ReadTime(cursor, &time)) return std::nullopt;
  // Without a zone the instant is unknown, so the time is reformatted but not shifted.
  if (!time.has_zone) return Format(t);
  const std::optional<DateTime> utc = ToUtc(time);
  const std::optional<DateTime> local = utc ? UtcToLocal(*utc) : std::nullopt;
  if (!local) return std::nullopt;
  return Format(*local);
}

}  // namespace ostrinel
