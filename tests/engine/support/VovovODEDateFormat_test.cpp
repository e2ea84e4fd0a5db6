#include "support/VovovODEDateFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrinel {
namespace {

TEST(DateFormatTest, Patterns) {
  // 2010-05-03 04:07:09.045
  const double kWhen = EncodeDayCount({2010, 5, 3, 4, 7, 9, 45});
  struct Case {
    std::string pattern;
    std::string text;
  };
  const Case kCases[] = {
      {"yyyymmdd", "20100503"},  // the two forms the engine uses
      {"hhmmss", "040709"},      // mm after hh is the minute
      {"yy-m-d", "10-5-3"},
      {"h:m:s", "4:7:9"},
      {"hh:mm", "04:07"},        // a separator keeps mm a minute
      {"hh dd mm", "04 03 05"},  // after another field mm is the month again
      {"nn", "07"},
      {"zzz|z", "045|45"},
      {"YYYY-MM-DD", "2010-05-03"},  // either case
      {"'yyyy' \"mm\"", "yyyy mm"},  // quoted text is copied
      {"'open", "open"},             // an unclosed quote runs to the end
      {"D:yyyy", "3:2010"},          // D is the day letter: only quoting keeps it
      {"T-x", "T-x"},
      {"", ""},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(FormatDateText(kCases[i].pattern, kWhen), kCases[i].text) << "case " << i;
  }
  EXPECT_EQ(FormatDateText("hhnnss", EncodeDayCount({2010, 5, 3, 23, 59, 59, 999})), "235959");
}

}  // namespace
}  // namespace ostrinel
