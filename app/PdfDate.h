#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "LocalTime.h"

namespace ostrinel {

// The fields of a PDF date as written, before any conversion.
struct PdfDateParts {
  DateTime wall;       // the fields given; those left off keep DateTime's defaults
  int fields = 1;      // how many were given: 1 (the year only) to 6 (to the second)
  bool has_zone = false;
  bool zone_is_z = false;  // the zone was written "Z" (with or without a zero offset)
  int offset_minutes = 0;  // east of UTC
};

// Reads a PDF date as ParsePdfDate does; nothing when value is no such date.
std::optional<PdfDateParts> ReadPdfDate(std::string_view value);

// Reads a PDF date, "D:YYYYMMDDHHmmSSOHH'mm'" or any of its shortened forms (every
// field after the year may be left off from the right; the "D:" prefix and the
// apostrophes are optional, as writers differ), and gives it in the summary's layout,
// like ParseXmpDate: a date without a time as "YYYY", "YYYY-MM" or "YYYY-MM-DD"; a time
// with a zone (O is "Z", "+" or "-") converted to local time as "YYYY-MM-DD hh:mm:ss";
// a time without one unconverted. Leading and trailing characters of code 32 or less
// are ignored. Nothing when value is no such date or names one that does not exist.
std::optional<std::string> ParsePdfDate(std::string_view value);

}  // namespace ostrinel
