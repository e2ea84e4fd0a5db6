/*
 * Turns wide file names into native ones for stat and unlink, and opens streams by wide name. A
 * name with no native form gives false before any system call.
 */
#include "VovovODEFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "VovovODENativeFileName.h"

namespace ostrinel {

bool WideFileExists(const std::u16string& name) {
  const std::optional<std::string> native = NativeFileName(name);
  struct stat info;
  return native && ::stat(native->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool WideDeleteFile(const std::u16string& name) {
  const std::optional<std::string> native = NativeFileName(name);
  // For a symbolic link, unlink removes the link itself and leaves its target.
  return native && ::unlink(native->c_str()) == 0;
}

std::unique_ptr<TVovovODEWideFileStream> OpenWideFileStream(const std::u16string& name,
                                                            std::uint16_t mode) {
  return std::make_unique<TVovovODEWideFileStream>(name, mode);
}

}  // namespace ostrinel
