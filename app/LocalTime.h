#pragma once

#include <optional>

namespace ostrinel {

// A calendar date and a time of day, without a zone.
struct DateTime {
  int year = 0;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The UTC instant utc (fields in their ranges) as local time of the zone that TZ
// names, with the offset from UTC in force at that instant, so a summer date gets the
// summer offset whatever the season now. Nothing when the C library cannot convert it.
std::optional<DateTime> UtcToLocal(const DateTime& utc);

}  // namespace ostrinel
