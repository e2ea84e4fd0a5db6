/*
 * Runs AES through OpenSSL's EVP interface. The public functions check sizes, and the CBC and ECB
 * work ends in RunCipher, which owns its context for one call and neither adds nor strips padding.
 * AES256Encrypt and AES256Decrypt put the IV prefix and the padding around the CBC functions.
 * Failure is reported as an empty string, which is also the result for empty data given to the CBC
 * functions.
 */
#include "crypto/VovovODEAES256.h"

#include <openssl/evp.h>

#include <memory>

#include "crypto/VovovODERandom.h"

namespace ostrinel {
namespace {

constexpr size_t kAES128KeySize = 16;

struct TCipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using TCipherContext = std::unique_ptr<EVP_CIPHER_CTX, TCipherContextFree>;

const EVP_CIPHER* CBCCipherFor(std::string_view key) {
  if (key.size() == kAES256KeySize) return EVP_aes_256_cbc();
  if (key.size() == kAES128KeySize) return EVP_aes_128_cbc();
  return nullptr;
}

// One unpadded run of cipher over data (whole blocks); empty on failure.
std::string RunCipher(const EVP_CIPHER* cipher, bool encrypt, std::string_view key,
                      std::string_view iv, std::string_view data) {
  // CBCCipherFor answers null for a key that is neither 16 nor 32 bytes long, so its result can be
  // passed here untested.
  if (cipher == nullptr || data.size() % kAESBlockSize != 0) return {};
  TCipherContext context(EVP_CIPHER_CTX_new());
  if (!context) return {};
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
  // The ECB callers pass an empty iv because that mode uses none.
  const auto* ivBytes = iv.empty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data());
  // Padding is on by default in a context; left on, encryption would append a block and decryption
  // would strip bytes that AES256Decrypt has to see.
  if (EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes, ivBytes, encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
    return {};
  }
  // EVP may ask for up to one block of room beyond the input; 32 bytes of data get a 48-byte
  // buffer, cut back to 32 below.
  std::string out(data.size() + kAESBlockSize, '\0');
  int written = 0;
  int last = 0;
  auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(context.get(), outBytes, &written,
                       reinterpret_cast<const unsigned char*>(data.data()),
                       static_cast<int>(data.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), outBytes + written, &last) != 1) {
    return {};
  }
  out.resize(static_cast<size_t>(written + last));
  return out;
}

}  // namespace

std::string AESEncryptCBCNoPadding(std::string_view key, std::string_view iv,
                                   std::string_view data) {
  if (iv.size() != kAESBlockSize) return {};
  return RunCipher(CBCCipherFor(key), true, key, iv, data);
}

std::string AESDecryptCBCNoPadding(std::string_view key, std::string_view iv,
                                   std::string_view data) {
  if (iv.size() != kAESBlockSize) return {};
  return RunCipher(CBCCipherFor(key), false, key, iv, data);
}

std::string AES256DecryptBlock(std::string_view key, std::string_view block) {
  if (key.size() != kAES256KeySize || block.size() != kAESBlockSize) return {};
  return RunCipher(EVP_aes_256_ecb(), false, key, {}, block);
}

std::string AES256EncryptBlock(std::string_view key, std::string_view block) {
  if (key.size() != kAES256KeySize || block.size() != kAESBlockSize) return {};
  return RunCipher(EVP_aes_256_ecb(), true, key, {}, block);
}

std::string AES256Encrypt(std::string_view key, std::string_view plain) {
  if (key.size() != kAES256KeySize) return {};
  const std::string iv = SecureRandomBytes(kAESBlockSize);
  if (iv.size() != kAESBlockSize) return {};
  std::string padded(plain);
  // Between 1 and 16: 20 bytes get 12 more, while 32 bytes get a whole block of 16. The padded
  // text is therefore never empty, and an empty sealed below can only mean failure.
  const size_t pad = kAESBlockSize - plain.size() % kAESBlockSize;
  padded.append(pad, static_cast<char>(pad));
  std::string sealed = AESEncryptCBCNoPadding(key, iv, padded);
  return sealed.empty() ? std::string() : iv + sealed;
}

std::string AES256Decrypt(std::string_view key, std::string_view data) {
  if (key.size() != kAES256KeySize || data.size() <= kAESBlockSize) return {};
  std::string_view body = data.substr(kAESBlockSize);
  // A 56-byte input leaves 40 bytes after the IV, of which 32 are decrypted. With fewer than 16
  // left the body is empty, and the test of plain returns before back() is called.
  body = body.substr(0, body.size() - body.size() % kAESBlockSize);
  std::string plain = AESDecryptCBCNoPadding(key, data.substr(0, kAESBlockSize), body);
  if (plain.empty()) return {};
  const auto pad = static_cast<uint8_t>(plain.back());
  // Keeps the subtraction below from wrapping. A pad of 0 cuts nothing, and one equal to the
  // length gives an empty result.
  if (pad > plain.size()) return {};
  plain.resize(plain.size() - pad);
  return plain;
}

}  // namespace ostrinel
