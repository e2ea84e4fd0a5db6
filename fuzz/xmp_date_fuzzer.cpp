// Any text through the XMP date reader: a date read is shown either as
// written (a date without a time, trimmed) or as "YYYY-MM-DD hh:mm:ss".
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "XmpDate.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "YYYY-MM-DD hh:mm:ss": digits where digits belong, separators in place.
bool IsTimeLayout(const std::string& text) {
  static constexpr std::string_view kLayout = "0000-00-00 00:00:00";
  if (text.size() != kLayout.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (kLayout[i] == '0' ? !IsDigit(text[i]) : text[i] != kLayout[i]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view value(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> shown = ostrinel::ParseXmpDate(value);
  if (!shown) return 0;
  if (shown->empty() || shown->size() > value.size() + 19) std::abort();
  if (!IsTimeLayout(*shown) && value.find(*shown) == std::string_view::npos) std::abort();
  return 0;
}
