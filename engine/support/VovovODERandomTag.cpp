#include "VovovODERandomTag.h"

#include "VovovODEDateTime.h"
#include "VovovODENumberFormat.h"
#include "crypto/VovovODEMD5.h"
#include "crypto/VovovODERandom.h"

namespace ostrinel {
namespace {

constexpr std::size_t kTagLength = 8;
constexpr std::size_t kRandomBytes = 16;

}  // namespace

std::string MakeRandomTag() {
  std::string seed = SecureRandomBytes(kRandomBytes);
  // Should the random source fail, the time still varies the tag.
  if (seed.size() != kRandomBytes) seed.assign(kRandomBytes, '\0');
  const std::string hex = MD5Hex(MD5Digest(seed + FloatToText(NowAsDayCount())));
  return hex.substr(0, kTagLength);
}

}  // namespace ostrinel
