#include "crypto/VovovODERandom.h"

#include <sys/random.h>

#include <cerrno>

namespace ostrinel {

std::string SecureRandomBytes(size_t count) {
  std::string bytes(count, '\0');
  size_t filled = 0;
  while (filled < count) {
    ssize_t got = getrandom(bytes.data() + filled, count - filled, 0);
    if (got < 0) {
      // A signal may interrupt a large request; anything else is a failure.
      if (errno == EINTR) continue;
      return {};
    }
    filled += static_cast<size_t>(got);
  }
  return bytes;
}

}  // namespace ostrinel
