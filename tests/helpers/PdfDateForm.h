#pragma once

// Whether a text has the form of a PDF date as the engine writes it:
// "D:", fourteen digits, then "Z" or a sign, two digits, "'", two digits, "'".

#include <string>

namespace ostrinel::test {

inline bool IsEnginePdfDate(const std::string& text) {
  auto digits = [&text](size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i) {
      if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    }
    return true;
  };
  if (!text.starts_with("D:") || !digits(2, 14)) return false;
  if (text.size() == 17) return text[16] == 'Z';
  return text.size() == 23 && (text[16] == '+' || text[16] == '-') && digits(17, 2) &&
         text[19] == '\'' && digits(20, 2) && text[22] == '\'';
}

}  // namespace ostrinel::test
