#include "crypto/VovovODERC4.h"

#include <array>
#include <cstdint>
#include <utility>

namespace ostrinel {

std::string RC4Crypt(std::string_view key, std::string_view data) {
  std::string out(data);
  // An empty key has no key schedule; passing the data through keeps the
  // caller's bytes instead of dividing by a zero key length.
  if (key.empty()) return out;

  std::array<uint8_t, 256> s;
  for (int i = 0; i < 256; ++i) s[i] = static_cast<uint8_t>(i);
  uint8_t j = 0;
  for (size_t i = 0; i < 256; ++i) {
    j = static_cast<uint8_t>(j + s[i] + static_cast<uint8_t>(key[i % key.size()]));
    std::swap(s[i], s[j]);
  }

  uint8_t x = 0;
  uint8_t y = 0;
  for (char& c : out) {
    x = static_cast<uint8_t>(x + 1);
    y = static_cast<uint8_t>(y + s[x]);
    std::swap(s[x], s[y]);
    c = static_cast<char>(static_cast<uint8_t>(c) ^ s[static_cast<uint8_t>(s[x] + s[y])]);
  }
  return out;
}

}  // namespace ostrinel
