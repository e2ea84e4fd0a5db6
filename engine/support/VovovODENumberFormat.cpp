/*
 * Turns doubles into text in two separate ways that share the handling of NaN and infinities.
 * FloatToText splits the rounded value into a digit string and a decimal exponent, then places the
 * point or writes the exponent. FormatNumber parses its pattern on each call, scales the value to
 * a whole number, and cuts and pads the resulting digits by the placeholder counts.
 */
#include "VovovODENumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace ostrinel {
namespace {

constexpr int kSignificantDigits = 15;
// Beyond 18 decimal places the scaled value no longer holds the digits.
constexpr int kMaxDecimals = 18;

const char* NonFiniteText(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// Significant digits (trailing zeros removed) and decimal exponent of a
// finite non-zero value, rounded to 15 digits: value = d.ddd * 10^exponent.
void SplitDecimal(double value, std::string& digits, int& exponent) {
  char buffer[40];
  // With 14 places after the point the shape is fixed: 1.5E-7 becomes 1.50000000000000e-07, so
  // digits is 15 and exponent is -7. Rounding can raise the exponent: 999999999999999.9 gives
  // digits 1 and exponent 15, which FloatToText writes as 1E15.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, kSignificantDigits - 1);
  const std::string text(buffer, result.ptr);
  const size_t e = text.find('e');
  digits = text.substr(0, 1) + text.substr(2, e - 2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  exponent = std::atoi(text.c_str() + e + 1);
}

// The exponent places the first digit: 1 with exponent -4 gets three zeros and gives 0.0001, 12
// with exponent 3 is padded to 1200, and 456785 with exponent 4 is split into 45678.5.
std::string FixedText(const std::string& digits, int exponent) {
  if (exponent < 0) return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  const auto integer_digits = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= integer_digits) {
    return digits + std::string(integer_digits - digits.size(), '0');
  }
  return digits.substr(0, integer_digits) + "." + digits.substr(integer_digits);
}

std::string ScientificText(const std::string& digits, int exponent) {
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  return text + "E" + std::to_string(exponent);
}

struct Picture {
  std::string prefix, suffix;
  int integer_zeros = 0;   // "0" placeholders before the point
  int decimal_zeros = 0;   // "0" placeholders after it
  int decimal_places = 0;  // all placeholders after it
};

Picture ParsePicture(const std::string& pattern) {
  Picture picture;
  const size_t first = pattern.find_first_of("0#.");
  if (first == std::string::npos) {
    picture.prefix = pattern;
    return picture;
  }
  const size_t last = pattern.find_last_of("0#.");
  picture.prefix = pattern.substr(0, first);
  picture.suffix = pattern.substr(last + 1);
  bool after_point = false;
  for (size_t i = first; i <= last; ++i) {
    const char c = pattern[i];
    if (c == '.') after_point = true;
    if (c != '0' && c != '#') continue;
    if (!after_point && c == '0') ++picture.integer_zeros;
    if (after_point && c == '0') ++picture.decimal_zeros;
    if (after_point) ++picture.decimal_places;
  }
  // Both counts are cut to the same limit, so decimal_zeros stays no larger than decimal_places.
  if (picture.decimal_places > kMaxDecimals) picture.decimal_places = kMaxDecimals;
  if (picture.decimal_zeros > kMaxDecimals) picture.decimal_zeros = kMaxDecimals;
  return picture;
}

// The digits of |value| * 10^places rounded half away from zero, at least
// places + 1 of them.
std::string ScaledDigits(double value, int places) {
  double magnitude = std::fabs(value);
  std::string zeros;
  // From 2^53 up every double is a whole number, and scaling could overflow.
  if (magnitude >= 9007199254740992.0) {
    zeros.assign(static_cast<size_t>(places), '0');
  } else {
    magnitude = std::round(magnitude * std::pow(10.0, places));
  }
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 0);
  std::string digits = std::string(buffer, result.ptr) + zeros;
  // The padding guarantees a digit before the point, so that FormatNumber can cut places
  // characters off the end: 0.05 with two places gives 5, padded to 005.
  const auto wanted = static_cast<size_t>(places) + 1;
  if (digits.size() < wanted) digits.insert(0, wanted - digits.size(), '0');
  return digits;
}

}  // namespace

std::string FloatToText(double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return "0";
  std::string digits;
  int exponent = 0;
  SplitDecimal(value, digits, exponent);
  const bool fixed = exponent >= -4 && exponent < kSignificantDigits;
  const std::string text = fixed ? FixedText(digits, exponent) : ScientificText(digits, exponent);
  return value < 0 ? "-" + text : text;
}

std::string FormatNumber(const std::string& pattern, double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  const Picture picture = ParsePicture(pattern);
  const std::string digits = ScaledDigits(value, picture.decimal_places);
  std::string integer = digits.substr(0, digits.size() - picture.decimal_places);
  std::string fraction = digits.substr(integer.size());
  // When all are zeros, find_first_not_of gives npos and the minimum erases the whole part. Only
  // "0" placeholders bring zeros back: 0.5 is ".5" by "#.#" but "0.5" by "0.#".
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
  const auto integer_zeros = static_cast<size_t>(picture.integer_zeros);
  if (integer.size() < integer_zeros) integer.insert(0, integer_zeros - integer.size(), '0');
  // By "0.0#" the value 2.5 has the fraction 50 and loses one zero; the other place must stay.
  while (fraction.size() > static_cast<size_t>(picture.decimal_zeros) && fraction.back() == '0') {
    fraction.pop_back();
  }
  // The sign depends on the rounded digits: -0.004 by "0.00" has the digits 000 and gives "0.00".
  const bool negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
  std::string text = negative ? "-" : "";
  text += picture.prefix + integer;
  if (!fraction.empty()) text += "." + fraction;
  return text + picture.suffix;
}

}  // namespace ostrinel
