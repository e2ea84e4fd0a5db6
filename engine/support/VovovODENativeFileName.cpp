/*
 * Turns a wide file name into bytes, refusing a NUL before WideToFileNameBytes converts the rest.
 */
#include "VovovODENativeFileName.h"

#include "VovovODEFileNameBytes.h"

namespace ostrinel {

std::optional<std::string> NativeFileName(const std::u16string& wide_name) {
  if (wide_name.find(u'\0') != std::u16string::npos) return std::nullopt;
  return WideToFileNameBytes(wide_name);
}

}  // namespace ostrinel
