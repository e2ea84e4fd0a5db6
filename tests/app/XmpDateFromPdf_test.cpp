#include "XmpDateFromPdf.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PdfDateStamp.h"
#include "support/ScopedTimeZone.h"

namespace ostrinel {
namespace {

// Every shortened form keeps its precision and its zone as written; what is no PDF date
// gives nothing.
TEST(XmpDateFromPdfTest, SameMomentSamePrecisionSameZone) {
  const struct {
    const char* pdf;
    std::optional<std::string> xmp;
  } kCases[] = {
      {"D:2024", "2024"},
      {"D:202403", "2024-03"},
      {"D:20240301", "2024-03-01"},
      {"D:2024030109Z", "2024-03-01T09:00Z"},
      {"D:202403010930", "2024-03-01T09:30"},
      {"D:20240301093015", "2024-03-01T09:30:15"},
      {"D:20240301093015Z", "2024-03-01T09:30:15Z"},
      {"D:20240301093015Z00'00'", "2024-03-01T09:30:15Z"},
      {"D:20240301093015+00'00'", "2024-03-01T09:30:15+00:00"},
      {"D:20240301093015+01'00'", "2024-03-01T09:30:15+01:00"},
      {"D:20240301093015-05'30'", "2024-03-01T09:30:15-05:30"},
      {"D:20240301093015-05", "2024-03-01T09:30:15-05:00"},
      {" 20240301093015+0530 ", "2024-03-01T09:30:15+05:30"},
      {"D:20240230", std::nullopt},
      {"D:20240301093015X", std::nullopt},
      {"yesterday", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(XmpDateFromPdf(c.pdf), c.xmp) << c.pdf;
}

// The stamp is the local time with the offset in force, in the engine's form, and reads
// back as the same moment.
TEST(XmpDateFromPdfTest, StampInTheLocalZone) {
  const std::time_t moment = 1719835815;  // 2024-07-01 12:10:15 UTC
  const struct {
    const char* zone;  // POSIX form: no zone database needed
    const char* stamp;
    const char* xmp;
  } kCases[] = {
      {"UTC0", "D:20240701121015Z", "2024-07-01T12:10:15Z"},
      {"EST5", "D:20240701071015-05'00'", "2024-07-01T07:10:15-05:00"},
      {"IST-5:30", "D:20240701174015+05'30'", "2024-07-01T17:40:15+05:30"},
  };
  for (const auto& c : kCases) {
    const testing::ScopedTimeZone zone(c.zone);
    EXPECT_EQ(PdfDateStamp(moment), c.stamp) << c.zone;
    EXPECT_EQ(XmpDateFromPdf(PdfDateStamp(moment)), c.xmp) << c.zone;
  }
}

}  // namespace
}  // namespace ostrinel
