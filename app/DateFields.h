#pragma once

#include <cstddef>
#include <string_view>

namespace ostrinel {

// Reads the fixed-width numeric fields of a date text (XMP or PDF form) from
// left to right. Never reads past the text's end.
class DateFields {
 public:
  explicit DateFields(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }

  bool Take(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  // Exactly count decimal digits; nothing is taken otherwise.
  bool Number(int count, int* value) {
    if (text_.size() - pos_ < static_cast<std::size_t>(count)) return false;
    int result = 0;
    for (int i = 0; i < count; ++i) {
      const char c = text_[pos_ + i];
      if (c < '0' || c > '9') return false;
      result = result * 10 + (c - '0');
    }
    pos_ += count;
    *value = result;
    return true;
  }

  // Exactly count digits whose value lies in [low, high]; nothing is taken
  // otherwise.
  bool Number(int count, int low, int high, int* value) {
    const std::size_t start = pos_;
    int result = 0;
    if (!Number(count, &result)) return false;
    if (result < low || result > high) {
      pos_ = start;
      return false;
    }
    *value = result;
    return true;
  }

  // One digit or more, their value not needed.
  bool SkipDigits() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

inline bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month is 1 to 12.
inline int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace ostrinel
