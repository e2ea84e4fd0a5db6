/*
 * Turns a PDF date into the XMP layout of the same precision: the count of fields read picks the
 * format, and the zone is appended only where a time was written.
 */
#include "XmpDateFromPdf.h"

#include <cstdio>
#include <cstdlib>

#include "PdfDate.h"

namespace ostrinel {
namespace {

std::string Zone(const PdfDateParts& parts) {
  if (!parts.has_zone) return std::string();
  if (parts.zone_is_z) return "Z";
  // The sign is written separately, so the division works on the absolute value: -90 gives '-', 90
  // / 60 = 1 and 90 % 60 = 30, hence "-01:30".
  const int minutes = std::abs(parts.offset_minutes);
  char text[32];
  std::snprintf(text, sizeof text, "%c%02d:%02d", parts.offset_minutes < 0 ? '-' : '+',
                minutes / 60, minutes % 60);
  return text;
}

}  // namespace

std::optional<std::string> XmpDateFromPdf(std::string_view value) {
  const std::optional<PdfDateParts> parts = ReadPdfDate(value);
  if (!parts) return std::nullopt;
  const DateTime& t = parts->wall;
  char text[96];
  if (parts->fields == 1) {
    std::snprintf(text, sizeof text, "%04d", t.year);
  } else if (parts->fields == 2) {
    std::snprintf(text, sizeof text, "%04d-%02d", t.year, t.month);
  } else if (parts->fields == 3) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
  } else if (parts->fields < 6) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
  }
  // A zone may only follow a time in XMP, so one read with a bare date is dropped.
  return parts->fields <= 3 ? std::string(text) : text + Zone(*parts);
}

}  // namespace ostrinel
