/*
 * Computes MD5 digests through OpenSSL's EVP interface and turns them into raw bytes or
 * hexadecimal text. Both digest functions take one context through OpenMD5, Feed and Finish in
 * that order. They report failure differently: MD5Digest throws, while MD5OfStream returns an
 * empty string.
 */
#include "crypto/VovovODEMD5.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace ostrinel {
namespace {

// Pieces handed to the digest service at a time.
constexpr size_t kMD5PieceSize = 8000;
constexpr size_t kDigestSize = 16;

// RFC 1321's digest of the empty message.
constexpr uint8_t kEmptyDigest[kDigestSize] = {0xd4, 0x1d, 0x8c, 0xd9, 0x8f, 0x00, 0xb2, 0x04,
                                               0xe9, 0x80, 0x09, 0x98, 0xec, 0xf8, 0x42, 0x7e};

struct TDigestContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using TDigestContext = std::unique_ptr<EVP_MD_CTX, TDigestContextFree>;

// A ready MD5 context, or null when the digest service is not available.
TDigestContext OpenMD5() {
  TDigestContext context(EVP_MD_CTX_new());
  if (context && EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) context.reset();
  return context;
}

bool Feed(EVP_MD_CTX* context, std::string_view bytes) {
  // substr clamps the last piece, so 20000 bytes go in as 8000, 8000 and 4000.
  for (size_t pos = 0; pos < bytes.size(); pos += kMD5PieceSize) {
    std::string_view piece = bytes.substr(pos, kMD5PieceSize);
    if (EVP_DigestUpdate(context, piece.data(), piece.size()) != 1) return false;
  }
  return true;
}

// The 16 digest bytes, or empty on failure.
std::string Finish(EVP_MD_CTX* context) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context, digest, &length) != 1 || length != kDigestSize) return {};
  return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace

TVovovODEMD5Digest MD5Digest(std::string_view bytes) {
  TVovovODEMD5Digest result;
  if (bytes.empty()) {
    std::memcpy(result.Words, kEmptyDigest, kDigestSize);
    return result;
  }
  TDigestContext context = OpenMD5();
  std::string digest;
  if (context && Feed(context.get(), bytes)) digest = Finish(context.get());
  // digest stays empty when opening, feeding or finishing fails, so this one test covers all
  // three.
  if (digest.size() != kDigestSize) throw std::runtime_error("MD5 digest service failed");
  // A plain byte copy, undone the same way by DigestBytes; the words' numeric values depend on the
  // machine's byte order, the bytes do not.
  std::memcpy(result.Words, digest.data(), kDigestSize);
  return result;
}

std::string MD5OfStream(std::istream& stream) {
  // A stream already read to its end may carry failbit, which would make seekg fail.
  stream.clear();
  if (!stream.seekg(0)) return {};
  TDigestContext context = OpenMD5();
  if (!context) return {};
  char piece[kMD5PieceSize];
  // The last short read sets failbit yet delivers bytes, so gcount decides: 20000 bytes come as
  // two full reads and one of 4000, and the next read, giving 0, ends the loop.
  while (stream.read(piece, sizeof piece) || stream.gcount() > 0) {
    if (!Feed(context.get(), std::string_view(piece, static_cast<size_t>(stream.gcount())))) {
      return {};
    }
  }
  return Finish(context.get());
}

std::string DigestBytes(const TVovovODEMD5Digest& digest) {
  return std::string(reinterpret_cast<const char*>(digest.Words), kDigestSize);
}

std::string MD5Hex(const TVovovODEMD5Digest& digest) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * kDigestSize);
  for (char byte : DigestBytes(digest)) {
    // char may be signed, and a negative value would index before the table; as unsigned, 0xd4
    // gives 'd' then '4'.
    hex += kHexDigits[static_cast<uint8_t>(byte) >> 4];
    hex += kHexDigits[static_cast<uint8_t>(byte) & 0x0f];
  }
  return hex;
}

}  // namespace ostrinel
