/*
 * Converts between calendar fields and a fractional day count, and reads the system clock into
 * either form. Both directions go through whole days since 1970, shifted by a constant to the
 * count's own day 0, with the time of day handled apart as milliseconds. NowAsDayCount takes the
 * local fields from LocalDateParts, adds the milliseconds and encodes the result.
 */
#include "VovovODEDateTime.h"

#include <cmath>
#include <cstdint>
#include <ctime>

namespace ostrinel {
namespace {

constexpr std::int64_t kMillisecondsPerDay = 86400000;
// Day counts of 0001-01-01 and 9999-12-31, the range the calendar covers.
constexpr std::int64_t kFirstDay = -693593;
constexpr std::int64_t kLastDay = 2958465;
// Days from 1970-01-01 (where the civil-day arithmetic counts from) to day 0.
constexpr std::int64_t kDayZeroFromUnixEpoch = -25569;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's method).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // Years are counted from March, so a leap day falls at the end of its year; January and February
  // belong to the year before.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  const std::int64_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // Eras are 400 years of 146097 days. For 1970-01-01 the era is 4 and the day of era 135080, so
  // 584388 + 135080 - 719468 gives 0.
  return era * 146097 + day_of_era - 719468;
}

void CivilFromDays(std::int64_t days, TVovovODEDateParts& parts) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  // Takes out the leap days before dividing by 365. Day 1460, a 29 February, gives 1459 / 365 = 3
  // and so stays in the fourth year.
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Month 0 is March: day 30 gives 152 / 153 = 0, day 31 gives 157 / 153 = 1, which is April.
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  parts.Day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  parts.Month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  parts.Year = static_cast<int>(year_of_era + era * 400 + (parts.Month <= 2));
}

}  // namespace

TVovovODEDateTime EncodeDayCount(const TVovovODEDateParts& parts) {
  const std::int64_t days =
      DaysFromCivil(parts.Year, parts.Month, parts.Day) - kDayZeroFromUnixEpoch;
  const std::int64_t milliseconds =
      ((parts.Hour * 60LL + parts.Minute) * 60 + parts.Second) * 1000 + parts.Millisecond;
  const double time = static_cast<double>(milliseconds) / kMillisecondsPerDay;
  // Below zero the time is subtracted to keep the fraction's size equal to the time of day: day -2
  // at 18:00 is -2.75.
  return days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
}

TVovovODEDateParts DecodeDayCount(TVovovODEDateTime date_time) {
  TVovovODEDateParts parts;
  // The lower bound lies a whole day under kFirstDay because fractions there grow downward:
  // -693593.75 is still 18:00 on the first day. Non-finite values must leave before the integer
  // cast.
  if (!std::isfinite(date_time) || date_time <= kFirstDay - 1 || date_time >= kLastDay + 1) {
    return parts;
  }
  // Truncation toward zero undoes the encoding on both sides; -0.25 and 0.25 both decode to 06:00
  // on day 0.
  auto days = static_cast<std::int64_t>(std::trunc(date_time));
  auto time = std::llround(std::fabs(date_time - static_cast<double>(days)) * kMillisecondsPerDay);
  // A time that rounds up to a whole day is midnight of the next day.
  if (time >= kMillisecondsPerDay) {
    // Adding one is right for negative counts too, since the fraction runs forward from midnight
    // there as well.
    ++days;
    time = 0;
  }
  CivilFromDays(days + kDayZeroFromUnixEpoch, parts);
  parts.Hour = static_cast<int>(time / 3600000);
  parts.Minute = static_cast<int>(time / 60000 % 60);
  parts.Second = static_cast<int>(time / 1000 % 60);
  parts.Millisecond = static_cast<int>(time % 1000);
  return parts;
}

TVovovODEDateParts LocalDateParts(long long secondsSinceEpoch, int* offsetMinutes) {
  const auto moment = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  if (localtime_r(&moment, &local) == nullptr) gmtime_r(&moment, &local);
  TVovovODEDateParts parts;
  // The C library counts years from 1900 and months from 0.
  parts.Year = local.tm_year + 1900;
  parts.Month = local.tm_mon + 1;
  parts.Day = local.tm_mday;
  parts.Hour = local.tm_hour;
  parts.Minute = local.tm_min;
  parts.Second = local.tm_sec > 59 ? 59 : local.tm_sec;
  if (offsetMinutes != nullptr) *offsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
  return parts;
}

TVovovODEDateTime NowAsDayCount() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  TVovovODEDateParts parts = LocalDateParts(now.tv_sec);
  // Seconds and milliseconds come from the same clock reading, so they can't straddle a second.
  parts.Millisecond = static_cast<int>(now.tv_nsec / 1000000);
  return EncodeDayCount(parts);
}

}  // namespace ostrinel
