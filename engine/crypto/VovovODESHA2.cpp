/*
 * Computes SHA-2 digests in one EVP_Digest call each; the public functions differ only in the
 * method they hand to Digest, which throws on failure.
 */
#include "crypto/VovovODESHA2.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace ostrinel {
namespace {

std::string Digest(const EVP_MD* method, std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, method, nullptr) != 1) {
    throw std::runtime_error("SHA-2 digest service failed");
  }
  // The method sets length (32, 48 or 64 here), so the unused rest of the buffer is left out.
  return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace

std::string SHA256(std::string_view bytes) {
  return Digest(EVP_sha256(), bytes);
}

std::string SHA384(std::string_view bytes) {
  return Digest(EVP_sha384(), bytes);
}

std::string SHA512(std::string_view bytes) {
  return Digest(EVP_sha512(), bytes);
}

}  // namespace ostrinel
