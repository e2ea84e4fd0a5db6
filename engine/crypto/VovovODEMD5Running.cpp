/*
 * Keeps one OpenSSL MD5 context open across calls, with ok_ saying whether it can still be used.
 * The constructor sets ok_, a failed Add clears it for good, and Finish clears it before closing
 * the digest.
 */
#include "crypto/VovovODEMD5Running.h"

#include <openssl/evp.h>

namespace ostrinel {

// The system's digest context; freed with the digest.
struct TVovovODEMD5Running::TContext {
  EVP_MD_CTX* Handle = EVP_MD_CTX_new();
  ~TContext() { EVP_MD_CTX_free(Handle); }
};

TVovovODEMD5Running::TVovovODEMD5Running() : context_(std::make_unique<TContext>()) {
  ok_ = context_->Handle != nullptr && EVP_DigestInit_ex(context_->Handle, EVP_md5(), nullptr) == 1;
}

// Defined here because unique_ptr needs the complete TContext to delete it.
TVovovODEMD5Running::~TVovovODEMD5Running() = default;

void TVovovODEMD5Running::Add(std::string_view bytes) {
  if (!ok_ || bytes.empty()) return;
  ok_ = EVP_DigestUpdate(context_->Handle, bytes.data(), bytes.size()) == 1;
}

std::string TVovovODEMD5Running::Finish() {
  if (!ok_) return {};
  ok_ = false;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_->Handle, digest, &length) != 1 || length != 16) return {};
  return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace ostrinel
