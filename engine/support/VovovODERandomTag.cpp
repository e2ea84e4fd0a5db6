#include "VovovODERandomTag.h"

#include <openssl/evp.h>

#include "VovovODEDateTime.h"
#include "VovovODENumberFormat.h"
#include "VovovODESecureRandom.h"

namespace {

constexpr std::size_t kTagLength = 8;
constexpr std::size_t kRandomBytes = 16;

std::string Md5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace

std::string MakeRandomTag() {
  std::string seed;
  // Should the random source fail, the time still varies the tag.
  if (!SecureRandomBytes(kRandomBytes, seed)) seed.assign(kRandomBytes, '\0');
  const std::string hex = Md5Hex(seed + FloatToText(NowAsDayCount()));
  return hex.size() >= kTagLength ? hex.substr(0, kTagLength) : std::string(kTagLength, '0');
}
