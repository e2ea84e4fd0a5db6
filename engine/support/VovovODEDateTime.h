#pragma once

namespace ostrinel {

// A local date and time as a count of days since 1899-12-30 00:00; the
// fraction is the time of day. Before that day the count is negative and the
// fraction still counts forward from midnight: -1.25 is 1899-12-29 06:00.
using TVovovODEDateTime = double;

struct TVovovODEDateParts {
  int Year = 1899;  // 1-9999
  int Month = 12;   // 1-12
  int Day = 30;     // 1-31
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

// The day count of parts; fields out of range give an unspecified count.
TVovovODEDateTime EncodeDayCount(const TVovovODEDateParts& parts);

// The parts of a day count, rounded to the millisecond. A count that is not
// finite or lies outside the years 1-9999 gives the parts of 0 (1899-12-30).
TVovovODEDateParts DecodeDayCount(TVovovODEDateTime date_time);

// The local date and time of a moment given in seconds since 1970 (UTC when
// the local zone cannot be found), a leap second as the last second of its
// minute, milliseconds 0; offsetMinutes, when given, receives the zone's
// offset east of UTC at that moment, from the same lookup.
TVovovODEDateParts LocalDateParts(long long secondsSinceEpoch, int* offsetMinutes = nullptr);

// The current local date and time, to the millisecond.
TVovovODEDateTime NowAsDayCount();

}  // namespace ostrinel
