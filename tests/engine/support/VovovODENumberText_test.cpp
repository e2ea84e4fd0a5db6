#include "support/VovovODENumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrinel {
namespace {

TEST(FormatPDFNumber, WritesPlainDecimalsAtPrecisionFour) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {612, "612"},
      {0.25, "0.25"},
      {1.23456, "1.2346"},  // rounded to four places
      {-3.5, "-3.5"},
      {2.0, "2"},       // no point when nothing follows it
      {100, "100"},     // trailing zeros before the point stay
      {0.00001, "0"},   // rounds away entirely
      {-0.00001, "0"},  // never "-0"
      {-0.0, "0"},
      {1.99999, "2"},  // rounding carries into the integer part
      {0.5, "0.5"},
      {-1234.5678, "-1234.5678"},
      {123456789012.3457, "123456789012.3457"},
      {1e18, "1000000000000000000"},  // no exponent at any magnitude
      {-2.5e19, "-25000000000000000000"},
      {1e15 + 0.5, "1000000000000000.5"},
      {std::numeric_limits<double>::infinity(), "0"},  // PDF has no form for these
      {std::nan(""), "0"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(FormatPDFNumber(4, cases[i].value), cases[i].text) << "row " << i;
  }
}

TEST(FormatPDFNumber, HugeValuesHaveNoExponentAndOtherPrecisionsWork) {
  std::string text = FormatPDFNumber(4, 1e300);
  EXPECT_EQ(text.size(), 301u);
  EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(FormatPDFNumber(0, 2.5), "2");  // ties to even on the exact value
  EXPECT_EQ(FormatPDFNumber(2, 0.125), "0.12");
  EXPECT_EQ(FormatPDFNumber(-3, 1.75), "2");  // clamped to no decimals
}

TEST(TextToNumber, ReadsDecimalTokens) {
  struct Case {
    const char* text;
    bool accepted;
    double value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"-17", true, -17},
      {"123456789", true, 123456789},
      {"3.14159265358979", true, 3.141592653},  // nine fraction digits used
      {"-.5", true, -0.5},
      {"5.", true, 5},
      {".", true, 0},
      {"-", true, 0},
      {"-0.25", true, -0.25},
      {"99999999999999999999", true, 0},      // beyond 64 bits
      {"99999999999999999999.5", true, 0.5},  // integer part out of range
      {"-9223372036854775808", true, -9223372036854775808.0},
      {"", false, 0},
      {"+5", false, 0},   // "+" is not part of the syntax
      {"1-2", false, 0},  // "-" only first
      {"--1", false, 0},
      {"1.2.3", false, 0},
      {" 5", false, 0},
      {"1e5", false, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(IsNumberText(cases[i].text), cases[i].accepted) << "row " << i;
    EXPECT_DOUBLE_EQ(TextToNumber(cases[i].text), cases[i].value) << "row " << i;
  }
}

TEST(TextToNumber, TopOfTheIntegerRangeWritesBackAsItself) {
  // The nearest double would be 2^63, which reads back as 0.
  double value = TextToNumber("9223372036854775807");
  EXPECT_LT(value, 9223372036854775808.0);
  EXPECT_EQ(TextToNumber(FormatPDFNumber(4, value)), value);
  EXPECT_EQ(TextToNumber(FormatPDFNumber(4, TextToNumber("-9223372036854775808.5"))),
            -9223372036854775808.0);
}

}  // namespace
}  // namespace ostrinel
