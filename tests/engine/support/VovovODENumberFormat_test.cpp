#include "support/VovovODENumberFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

namespace ostrinel {
namespace {

TEST(NumberFormatTest, FloatToText) {
  struct Case {
    double value;
    std::string text;
  };
  const Case kCases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.0, "1"},
      {-2.5, "-2.5"},
      {45678.52347222222, "45678.5234722222"},  // a date-time: 15 significant digits
      {0.1, "0.1"},                             // the shortest form, not 0.1000000000000000055
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},  // rounded at the 15th digit
      {0.0001, "0.0001"},              // smallest fixed form
      {0.00001, "1E-5"},
      {1.5e-7, "1.5E-7"},
      {123456789012345.0, "123456789012345"},  // 15 digits before the point
      {1234567890123456.0, "1.23456789012346E15"},
      {1e20, "1E20"},
      {999999999999999.9, "1E15"},  // rounding carries into a new digit
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(FloatToText(kCases[i].value), kCases[i].text) << "case " << i;
  }
}

TEST(NumberFormatTest, FormatNumber) {
  struct Case {
    std::string pattern;
    double value;
    std::string text;
  };
  const Case kCases[] = {
      {"00", 5, "05"},  // the zone hours of a PDF date
      {"00", 0, "00"},
      {"00", 123, "123"},  // more digits are kept
      {"00", 7.5, "08"},   // half away from zero
      {"00", 6.5, "07"},
      {"00", 7.49, "07"},
      {"00", -3, "-03"},
      {"00", -0.4, "00"},  // no sign when it rounds to zero
      {"#", 0, ""},
      {"#.##", 0.5, ".5"},
      {"0.00", 1.005, "1.00"},  // 1.005 is just below 1.005 in binary
      {"0.00", 2.5, "2.50"},
      {"0.0#", 2.125, "2.13"},
      {"x00y", 4, "x04y"},  // text around the placeholders is copied
      {"00", 1e20, "100000000000000000000"},
      {"00", std::numeric_limits<double>::quiet_NaN(), "NAN"},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(FormatNumber(kCases[i].pattern, kCases[i].value), kCases[i].text) << "case " << i;
  }
}

TEST(NumberFormatTest, DecimalPointIgnoresLocale) {
  const char* kCommaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  const char* found = nullptr;
  for (const char* name : kCommaLocales) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      found = name;
      break;
    }
  }
  if (found == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(FloatToText(2.5), "2.5");
  EXPECT_EQ(FormatNumber("0.0", 2.5), "2.5");
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace ostrinel
