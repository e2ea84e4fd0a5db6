#pragma once

#include <string_view>

namespace ostrinel {

// text without its leading and trailing characters of code 32 or less (blanks and
// control characters).
inline std::string_view TrimControls(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  return text;
}

}  // namespace ostrinel
