#include "XmpDate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/ScopedTimeZone.h"

namespace ostrinel {
namespace {

using testing::HaveTimeZone;
using testing::ScopedTimeZone;

struct Case {
  const char* value;
  std::optional<std::string> expected;
};

void Check(const Case* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(ParseXmpDate(cases[i].value), cases[i].expected)
        << "case " << i << ": " << cases[i].value;
  }
}

// Central European time with the summer rule of the European Union, written out so
// that no zone database is needed.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST(XmpDateTest, ReadsEveryXmpFormInCentralEuropeanTime) {
  const ScopedTimeZone zone(kCentralEurope);
  const Case cases[] = {
      // dates without a time stay as written
      {"2010", "2010"},
      {"2010-05", "2010-05"},
      {"2010-05-03", "2010-05-03"},
      {" 2010-05-03 ", "2010-05-03"},
      // UTC in summer and in winter: the offset of that date, not of today
      {"2010-07-15T12:00:00Z", "2010-07-15 14:00:00"},
      {"2010-01-15T12:00:00Z", "2010-01-15 13:00:00"},
      // the offset given is honoured
      {"2010-05-03T10:20:30+02:00", "2010-05-03 10:20:30"},
      {"2010-01-15T10:20:30-05:00", "2010-01-15 16:20:30"},
      {"2010-01-15T10:20:30+05:30", "2010-01-15 05:50:30"},
      // minutes only, and fractions of a second
      {"2010-05-03T10:20Z", "2010-05-03 12:20:00"},
      {"2010-05-03T10:20:30.123456Z", "2010-05-03 12:20:30"},
      {"2010-05-03T10:20:30.5+02:00", "2010-05-03 10:20:30"},
      // a time without a zone is in an unknown zone and shown as written
      {"2010-05-03T10:20:30", "2010-05-03 10:20:30"},
      {"2010-05-03T10:20", "2010-05-03 10:20:00"},
      // the conversion carries into the next year
      {"2010-12-31T23:30:00Z", "2011-01-01 00:30:00"},
      // the spring change of 2010: 02:00 CET does not exist, 01:00 UTC is 03:00 CEST
      {"2010-03-28T00:59:59Z", "2010-03-28 01:59:59"},
      {"2010-03-28T01:00:00Z", "2010-03-28 03:00:00"},
      // leap days
      {"2012-02-29T00:00:00Z", "2012-02-29 01:00:00"},
      {"2000-02-29", "2000-02-29"},
  };
  Check(cases, std::size(cases));
}

TEST(XmpDateTest, AppliesTheZoneRulesOfThatYear) {
  if (!HaveTimeZone("Europe/Berlin")) GTEST_SKIP() << "no zone Europe/Berlin (tzdata)";
  const ScopedTimeZone zone("Europe/Berlin");
  const Case cases[] = {
      // Germany kept no summer time from 1950 to 1979
      {"1975-07-01T12:00:00Z", "1975-07-01 13:00:00"},
      {"1985-07-01T12:00:00Z", "1985-07-01 14:00:00"},
      // before 1996 summer time ended in September
      {"1990-10-15T12:00:00Z", "1990-10-15 13:00:00"},
      {"2000-10-15T12:00:00Z", "2000-10-15 14:00:00"},
  };
  Check(cases, std::size(cases));
}

TEST(XmpDateTest, RefusesWhatIsNoXmpDate) {
  const ScopedTimeZone zone("UTC0");
  const Case cases[] = {
      {"", std::nullopt},                           // empty
      {"   ", std::nullopt},                        // blanks only
      {"D:20100503102030+02'00'", std::nullopt},    // a PDF date
      {"2010-05-03 10:20:30", std::nullopt},        // blank instead of T
      {"2010-5-3", std::nullopt},                   // one-digit fields
      {"10-05-03", std::nullopt},                   // two-digit year
      {"2010-13", std::nullopt},                    // month 13
      {"2010-00-10", std::nullopt},                 // month 0
      {"2010-02-30", std::nullopt},                 // no such day
      {"2011-02-29", std::nullopt},                 // not a leap year
      {"1900-02-29", std::nullopt},                 // century, not a leap year
      {"2010-05-03T24:00:00Z", std::nullopt},       // hour 24
      {"2010-05-03T10:60Z", std::nullopt},          // minute 60
      {"2010-05-03T10:20:60Z", std::nullopt},       // second 60
      {"2010-05-03T10Z", std::nullopt},             // hour without minutes
      {"2010-05-03T10:20:30.Z", std::nullopt},      // fraction without digits
      {"2010-05-03T10:20:30+02", std::nullopt},     // offset without minutes
      {"2010-05-03T10:20:30+0200", std::nullopt},   // offset without colon
      {"2010-05-03T10:20:30+24:00", std::nullopt},  // offset out of range
      {"2010-05-03T10:20:30Zjunk", std::nullopt},   // text after the zone
      {"2010-05-03T", std::nullopt},                // T without a time
  };
  Check(cases, std::size(cases));
}

}  // namespace
}  // namespace ostrinel
