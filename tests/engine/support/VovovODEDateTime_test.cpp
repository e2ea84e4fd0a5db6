/*
 * Checks the conversion between calendar fields and a day count, a double whose whole part counts
 * days from 1899-12-30 and whose fraction is the time of day. Known pairs go through encoding and
 * back, while counts just short of a whole time or far outside the calendar go through decoding
 * alone. The current time is held against the C library's local clock.
 */
#include "support/VovovODEDateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

namespace ostrinel {
namespace {

TEST(DateTimeTest, EncodeAndDecode) {
  struct Case {
    TVovovODEDateParts parts;
    double count;
  };
  const Case kCases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
      {{1900, 1, 1, 0, 0, 0, 0}, 2.0},
      {{1970, 1, 1, 0, 0, 0, 0}, 25569.0},
      {{2000, 2, 29, 12, 0, 0, 0}, 36585.5},  // leap day
      {{2010, 5, 3, 14, 5, 9, 0}, 40301.586909722224},
      {{2100, 3, 1, 6, 0, 0, 0}, 73110.25},
      {{1899, 12, 29, 6, 0, 0, 0}, -1.25},  // before day 0 the time counts forward
      {{1, 1, 1, 0, 0, 0, 0}, -693593.0},
      {{9999, 12, 31, 23, 59, 59, 999}, 2958465.99999998843},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const TVovovODEDateParts& want = kCases[i].parts;
    // A billionth of a day is about 0.09 ms, so an encoding that is one millisecond off (about
    // 1.2e-8) fails.
    EXPECT_NEAR(EncodeDayCount(want), kCases[i].count, 1e-9) << "case " << i;
    // Decoding starts from the encoded count, not the table's literal, and must give back each
    // field exactly, to the millisecond.
    const TVovovODEDateParts got = DecodeDayCount(EncodeDayCount(want));
    EXPECT_EQ(
        std::tie(got.Year, got.Month, got.Day, got.Hour, got.Minute, got.Second, got.Millisecond),
        std::tie(want.Year, want.Month, want.Day, want.Hour, want.Minute, want.Second,
                 want.Millisecond))
        << "case " << i;
  }
}

TEST(DateTimeTest, DecodeRoundsAndRejects) {
  struct Case {
    double count;
    int day, hour, minute, second, millisecond;
  };
  const Case kCases[] = {
      {40301.0 + 0.9999999999, 4, 0, 0, 0, 0},                     // rounds up into the next day
      {40301.0 + 14.0 / 24 - 1e-10, 3, 14, 0, 0, 0},               // a hair below 14:00 is 14:00
      {std::numeric_limits<double>::quiet_NaN(), 30, 0, 0, 0, 0},  // not a date: day 0
      {std::numeric_limits<double>::infinity(), 30, 0, 0, 0, 0},
      {1e18, 30, 0, 0, 0, 0},
      {-1e18, 30, 0, 0, 0, 0},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const TVovovODEDateParts got = DecodeDayCount(kCases[i].count);
    EXPECT_EQ(std::tie(got.Day, got.Hour, got.Minute, got.Second, got.Millisecond),
              std::tie(kCases[i].day, kCases[i].hour, kCases[i].minute, kCases[i].second,
                       kCases[i].millisecond))
        << "case " << i;
  }
}

TEST(DateTimeTest, NowIsTheLocalClock) {
  // Whole seconds in UTC: the offset makes them local, and 25569 is the count of 1970-01-01. Five
  // seconds of slack cover the dropped fraction and the gap between the two clock readings.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const double expected = (static_cast<double>(now) + local.tm_gmtoff) / 86400 + 25569;
  EXPECT_NEAR(NowAsDayCount(), expected, 5.0 / 86400);
}

}  // namespace
}  // namespace ostrinel
