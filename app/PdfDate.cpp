/*
 * Turns the text of a PDF date into the layout the summary shows. ReadPdfDate strips the ends and
 * the prefix, then walks the fields from left to right and counts them, leaving what follows the
 * time to ReadZone. ParsePdfDate picks the output layout from that count, and only a time with a
 * zone goes on through Converted to local time.
 */
#include "PdfDate.h"

#include <cstddef>
#include <cstdio>
#include <ctime>

#include "DateFields.h"
#include "LocalTime.h"
#include "TrimControls.h"

namespace ostrinel {
namespace {

// The layout may use fewer values than the six passed: printf ignores surplus arguments, so
// "%04d-%02d" prints just year and month.
std::string Format(const char* layout, const DateTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, layout, t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

// "Z", or "+HH'mm'" / "-HH'mm'" with the minutes and apostrophes optional; false when
// malformed.
bool ReadZone(DateFields& fields, PdfDateParts* parts) {
  // Nothing after the time is valid and leaves has_zone false, which is what keeps ParsePdfDate
  // from converting.
  if (fields.AtEnd()) return true;
  parts->has_zone = true;
  if (fields.Take('Z')) {
    parts->zone_is_z = true;
    fields.Take('\'');  // "Z'" and "Z00'00'" are seen in the wild
    int ignored = 0;
    if (fields.Number(2, 0, 0, &ignored)) {
      fields.Take('\'');
      if (fields.Number(2, 0, 0, &ignored)) fields.Take('\'');
    }
    return fields.AtEnd();
  }
  const bool east = fields.Take('+');
  if (!east && !fields.Take('-')) return false;
  int hours = 0, minutes = 0;
  if (!fields.Number(2, 0, 23, &hours)) return false;
  fields.Take('\'');
  if (fields.Number(2, 0, 59, &minutes)) fields.Take('\'');
  // The sign applies to hours and minutes together: "-05'30'" gives -(5 * 60 + 30) = -330.
  parts->offset_minutes = (east ? 1 : -1) * (hours * 60 + minutes);
  return fields.AtEnd();
}

std::optional<std::string> Converted(const DateTime& wall, int offset_minutes) {
  std::tm broken{};
  broken.tm_year = wall.year - 1900;
  broken.tm_mon = wall.month - 1;
  broken.tm_mday = wall.day;
  broken.tm_hour = wall.hour;
  // Local time minus its offset is UTC, and the result may leave 0 to 59. For 00:30 on 2024-01-01
  // at +02'00' this is 30 - 120 = -90, which timegm turns into 22:30 on 2023-12-31.
  broken.tm_min = wall.minute - offset_minutes;
  broken.tm_sec = wall.second;
  const std::time_t instant = timegm(&broken);  // normalises the shifted minutes
  std::tm utc{};
  if (gmtime_r(&instant, &utc) == nullptr) return std::nullopt;
  const std::optional<DateTime> local = UtcToLocal(
      {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec});
  if (!local) return std::nullopt;
  return Format("%04d-%02d-%02d %02d:%02d:%02d", *local);
}

}  // namespace

std::optional<PdfDateParts> ReadPdfDate(std::string_view value) {
  std::string_view text = TrimControls(value);
  if (text.starts_with("D:")) text.remove_prefix(2);
  DateFields fields(text);
  PdfDateParts parts;
  DateTime& t = parts.wall;
  if (!fields.Number(4, 0, 9999, &t.year)) return std::nullopt;
  if (fields.AtEnd()) return parts;
  if (!fields.Number(2, 1, 12, &t.month)) return std::nullopt;
  parts.fields = 2;
  if (fields.AtEnd()) return parts;
  // The upper limit depends on the year and month, so both must be read before the day.
  if (!fields.Number(2, 1, DaysInMonth(t.year, t.month), &t.day)) return std::nullopt;
  parts.fields = 3;
  if (fields.AtEnd()) return parts;
  // Hours, minutes and seconds: each may be the last field given.
  if (!fields.Number(2, 0, 23, &t.hour)) return std::nullopt;
  parts.fields = 4;
  // Missing minutes or seconds are no error, since a zone may follow the hour directly:
  // "D:2024010112Z" stops at four fields. A zone straight after the day is refused, because an
  // hour is required there.
  if (fields.Number(2, 0, 59, &t.minute)) {
    parts.fields = 5;
    if (fields.Number(2, 0, 59, &t.second)) parts.fields = 6;
  }
  if (!ReadZone(fields, &parts)) return std::nullopt;
  return parts;
}

std::optional<std::string> ParsePdfDate(std::string_view value) {
  const std::optional<PdfDateParts> parts = ReadPdfDate(value);
  if (!parts) return std::nullopt;
  const DateTime& t = parts->wall;
  if (parts->fields == 1) return Format("%04d", t);
  if (parts->fields == 2) return Format("%04d-%02d", t);
  if (parts->fields == 3) return Format("%04d-%02d-%02d", t);
  // From the hour on, the full layout is used, with DateTime's defaults for minutes or seconds
  // left off.
  if (!parts->has_zone) return Format("%04d-%02d-%02d %02d:%02d:%02d", t);
  return Converted(t, parts->offset_minutes);
}

}  // namespace ostrinel
