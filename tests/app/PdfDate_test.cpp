#include "PdfDate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/ScopedTimeZone.h"

namespace ostrinel {
namespace {

// Every shortened form of a PDF date, with and without a zone, read in a zone one
// hour ahead of UTC in winter and two in summer.
TEST(PdfDateTest, ReadsEveryFormAndShowsLocalTime) {
  if (!testing::HaveTimeZone("Europe/Berlin")) GTEST_SKIP() << "no zone Europe/Berlin (tzdata)";
  const testing::ScopedTimeZone zone("Europe/Berlin");
  struct Case {
    const char* value;
    std::optional<std::string> shown;
  };
  const Case kCases[] = {
      {"D:2024", "2024"},
      {"D:202403", "2024-03"},
      {"D:20240301", "2024-03-01"},
      {"D:2024030109", "2024-03-01 09:00:00"},  // no zone: shown as written
      {"D:202403010930", "2024-03-01 09:30:00"},
      {"D:20240301093015", "2024-03-01 09:30:15"},
      {"D:20240301093015Z", "2024-03-01 10:30:15"},
      {"D:20240301093015Z00'00'", "2024-03-01 10:30:15"},
      {"D:20240301093015+01'00'", "2024-03-01 09:30:15"},
      {"D:20240301093015-05'30'", "2024-03-01 16:00:15"},
      {"D:20240301093015-05", "2024-03-01 15:30:15"},
      {"D:20240301093015+0100", "2024-03-01 09:30:15"},
      {"D:20240701120000Z", "2024-07-01 14:00:00"},  // summer offset at that date
      {"20240301093015Z", "2024-03-01 10:30:15"},    // without the prefix
      {" D:2024 ", "2024"},
      {"D:20240230", std::nullopt},  // no such day
      {"D:2024130100", std::nullopt},
      {"D:20240301093015X", std::nullopt},
      {"D:24", std::nullopt},
      {"Tuesday", std::nullopt},
      {"", std::nullopt},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(ParsePdfDate(kCases[i].value), kCases[i].shown) << "row " << i;
  }
}

}  // namespace
}  // namespace ostrinel
