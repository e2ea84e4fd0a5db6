/*
 * Checks PDF date strings in two ways: fixed parts and offsets must give exact text, while dates
 * taken from the clock are read under a time zone set beforehand, since the expected suffix
 * depends on it.
 */
#include "support/VovovODEPDFDate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "helpers/PdfDateForm.h"
#include "support/ScopedTimeZone.h"

namespace ostrinel {
namespace {

TEST(PDFDateTest, TextOfPartsAndOffset) {
  struct Case {
    TVovovODEDateParts parts;
    // Minutes east of UTC, split by size with the sign put in front: -570 is 9 * 60 + 30 behind,
    // hence -09'30' and not -10'30'.
    int offset;
    const char* text;
  };
  const Case kCases[] = {
      {{2010, 5, 3, 14, 5, 9, 0}, 60, "D:20100503140509+01'00'"},          // ahead of UTC
      {{2010, 5, 3, 14, 5, 9, 0}, -300, "D:20100503140509-05'00'"},        // behind UTC
      {{2010, 5, 3, 14, 5, 9, 0}, 0, "D:20100503140509Z"},                 // UTC itself
      {{2024, 2, 29, 0, 0, 0, 0}, 330, "D:20240229000000+05'30'"},         // half-hour zone
      {{1999, 12, 31, 23, 59, 59, 999}, -570, "D:19991231235959-09'30'"},  // no carry
      {{2024, 1, 1, 0, 0, 0, 0}, 765, "D:20240101000000+12'45'"},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(PDFDateText(kCases[i].parts, kCases[i].offset), kCases[i].text) << "row " << i;
  }
}

using testing::ScopedTimeZone;

TEST(PDFDateTest, CurrentDateCarriesTheSystemZone) {
  struct Case {
    const char* zone;
    const char* suffix;
  };
  // POSIX zone strings count hours west of UTC, so the sign turns round: EST5 gives -05'00' and
  // IST-5:30 gives +05'30'.
  const Case kCases[] = {
      {"UTC0", "Z"},
      {"EST5", "-05'00'"},  // five hours behind, no daylight saving
      {"IST-5:30", "+05'30'"},
      {"NPT-5:45", "+05'45'"},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    ScopedTimeZone zone(kCases[i].zone);
    const std::string text = CurrentPDFDate();
    EXPECT_TRUE(ostrinel::test::IsEnginePdfDate(text)) << "row " << i << ": " << text;
    EXPECT_TRUE(text.ends_with(kCases[i].suffix)) << "row " << i << ": " << text;
  }
}

TEST(PDFDateTest, CurrentDateIsLocalNow) {
  ScopedTimeZone zone("EST5");
  const std::time_t before = std::time(nullptr);
  const std::string text = CurrentPDFDate();
  const std::time_t after = std::time(nullptr);
  bool matched = false;
  // The second may turn between the two clock readings, so a text for any second from before to
  // after, both included, is a match.
  for (std::time_t t = before; t <= after; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char want[32];
    std::strftime(want, sizeof want, "D:%Y%m%d%H%M%S-05'00'", &local);
    matched = matched || text == want;
  }
  EXPECT_TRUE(matched) << text;
}

}  // namespace
}  // namespace ostrinel
