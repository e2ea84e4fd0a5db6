#include "support/VovovODENumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace ostrinel {
namespace {

// A double carries no more than 17 significant decimal digits.
constexpr int kMaxDecimalPlaces = 17;
// Only this many digits after the point take part in a value.
constexpr int kFractionDigitsRead = 9;
// Below this magnitude an integral double converts exactly to int64.
constexpr double kExactIntegerLimit = 1e15;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads an optional "-" and one or more digits; 0 for anything else and for a
// value outside the 64-bit range.
int64_t ReadInt64(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return 0;
  // Accumulate negatively so that the most negative value fits.
  int64_t value = 0;
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  for (char c : text) {
    if (!IsDigit(c)) return 0;
    int digit = c - '0';
    if (value < (kMin + digit) / 10) return 0;
    value = value * 10 - digit;
  }
  if (!negative && value == kMin) return 0;
  return negative ? value : -value;
}

// int64 to double rounding toward zero at the top, where the nearest double
// would be 2^63, which no longer reads back as a 64-bit integer.
double Int64ToDouble(int64_t value) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  double result = static_cast<double>(value);
  return result >= kTwoTo63 ? std::nextafter(kTwoTo63, 0.0) : result;
}

std::string IntegralText(double value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(value));
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string FormatPDFNumber(int digits, double value) {
  if (!std::isfinite(value)) return "0";
  if (value == std::trunc(value) && std::fabs(value) < kExactIntegerLimit) {
    return IntegralText(value);  // also turns -0.0 into "0"
  }
  digits = std::clamp(digits, 0, kMaxDecimalPlaces);
  // DBL_MAX has 309 integer digits; sign, point and decimals fit in the rest.
  char buffer[400];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
  std::string text(buffer, result.ptr);
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

bool IsNumberText(const std::string& text) {
  if (text.empty()) return false;
  bool point = false;
  for (size_t i = text.front() == '-' ? 1 : 0; i < text.size(); ++i) {
    if (text[i] == '.' && !point) {
      point = true;
    } else if (!IsDigit(text[i])) {
      return false;
    }
  }
  return true;
}

double TextToNumber(const std::string& text) {
  if (!IsNumberText(text)) return 0;
  std::string_view view(text);
  size_t point = view.find('.');
  if (point == std::string_view::npos) return Int64ToDouble(ReadInt64(view));

  double whole = std::fabs(Int64ToDouble(ReadInt64(view.substr(0, point))));
  std::string_view fraction = view.substr(point + 1, kFractionDigitsRead);
  int64_t fractionValue = 0;
  double scale = 1;
  for (char c : fraction) {
    fractionValue = fractionValue * 10 + (c - '0');
    scale *= 10;
  }
  double sum = whole + static_cast<double>(fractionValue) / scale;
  return text.front() == '-' ? -sum : sum;
}

}  // namespace ostrinel
