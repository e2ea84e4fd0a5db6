/*
 * Fills the string by repeated getrandom calls, since one call may be interrupted by a signal or
 * deliver fewer bytes than asked.
 */
#include "VovovODESecureRandom.h"

#include <sys/random.h>

#include <cerrno>

bool SecureRandomBytes(std::size_t count, std::string& out) {
  out.assign(count, '\0');
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = getrandom(out.data() + done, count - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}
