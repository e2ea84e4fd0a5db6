#pragma once

// AES-CBC with the standard block padding, done by OpenSSL: a judge of the
// engine's own AES-128 code, which shares nothing with it, and of the IV and
// padding framing that the engine puts around AES-256 itself.

#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <string>

namespace ostrinel::test {

// One CBC pass over data with OpenSSL's padding (added when sealing, checked
// and cut when opening); nothing when OpenSSL refuses, as it does for
// padding that is not n bytes of value n.
inline std::optional<std::string> OpenSslCbc(bool encrypt, const std::string& key,
                                             const std::string& iv, const std::string& data) {
  if ((key.size() != 16 && key.size() != 32) || iv.size() != 16) return std::nullopt;
  const EVP_CIPHER* cipher = key.size() == 32 ? EVP_aes_256_cbc() : EVP_aes_128_cbc();
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                          EVP_CIPHER_CTX_free);
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
  const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.data());
  if (EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes, ivBytes, encrypt) != 1) {
    return std::nullopt;
  }
  std::string out(data.size() + 16, '\0');
  auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
  int written = 0;
  int last = 0;
  if (EVP_CipherUpdate(context.get(), outBytes, &written,
                       reinterpret_cast<const unsigned char*>(data.data()),
                       static_cast<int>(data.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), outBytes + written, &last) != 1) {
    return std::nullopt;
  }
  out.resize(static_cast<size_t>(written + last));
  return out;
}

// Opens what the AESV2 and AESV3 filters write: a 16-byte IV, then the
// padded ciphertext.
inline std::optional<std::string> OpenSslOpen(const std::string& key, const std::string& sealed) {
  if (sealed.size() < 16) return std::nullopt;
  return OpenSslCbc(false, key, sealed.substr(0, 16), sealed.substr(16));
}

// Seals plain in that form behind the given IV.
inline std::string OpenSslSeal(const std::string& key, const std::string& iv,
                               const std::string& plain) {
  return iv + OpenSslCbc(true, key, iv, plain).value_or("");
}

}  // namespace ostrinel::test
