#include "crypto/VovovODECipherSelfTest.h"

#include <string>
#include <string_view>

#include "crypto/VovovODEAES.h"
#include "crypto/VovovODERC4.h"

namespace ostrinel {
namespace {

using namespace std::string_view_literals;  // the vectors hold zero bytes

// FIPS-197, appendix C.1: AES-128 of 00112233...ff under the key 00010203...0f.
constexpr std::string_view kAESKey =
    "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f"sv;
constexpr std::string_view kAESPlain =
    "\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff"sv;
constexpr std::string_view kAESCipher =
    "\x69\xc4\xe0\xd8\x6a\x7b\x04\x30\xd8\xcd\xb7\x80\x70\xb4\xc5\x5a"sv;

// RFC 6229: the first 16 key-stream bytes of RC4 under the 40-bit key 0102030405.
constexpr std::string_view kRC4Key = "\x01\x02\x03\x04\x05"sv;
constexpr std::string_view kRC4Stream =
    "\xb2\x39\x63\x05\xf0\x3d\xc0\x27\xcc\xc3\x52\x4a\x0a\x11\x18\xa8"sv;

bool AESPasses() {
  TVovovODEAES128 aes;
  aes.SetKey(kAESKey);
  std::string block(kAESPlain);
  auto* bytes = reinterpret_cast<uint8_t*>(block.data());
  aes.EncryptBlock(bytes, bytes);
  if (block != kAESCipher) return false;
  aes.DecryptBlock(bytes, bytes);
  return block == kAESPlain;
}

bool RC4Passes() {
  return RC4Crypt(kRC4Key, std::string(kRC4Stream.size(), '\0')) == kRC4Stream;
}

}  // namespace

bool OwnCiphersPassKnownAnswers() {
  static const bool passes = AESPasses() && RC4Passes();
  return passes;
}

}  // namespace ostrinel
