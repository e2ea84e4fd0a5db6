#include "VovovODENativeFileName.h"

#include "VovovODEUnicode.h"

namespace ostrinel {

std::optional<std::string> NativeFileName(const std::u16string& wide_name) {
  if (wide_name.find(u'\0') != std::u16string::npos) return std::nullopt;
  return Utf16ToUtf8(wide_name);
}

}  // namespace ostrinel
