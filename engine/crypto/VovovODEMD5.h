#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace ostrinel {

// An MD5 digest: four 32-bit words whose memory image is the 16 digest bytes
// in RFC 1321 order.
struct TVovovODEMD5Digest {
  uint32_t Words[4];
};

// The MD5 digest of `bytes`. Throws std::runtime_error when the system's
// digest service cannot be used (it is never called for empty input).
TVovovODEMD5Digest MD5Digest(std::string_view bytes);

// The 16-byte MD5 digest of everything in `stream` from its start, read in
// pieces of at most 8000 bytes; empty when the stream cannot be rewound or
// the digest service fails.
std::string MD5OfStream(std::istream& stream);

// The 16 digest bytes.
std::string DigestBytes(const TVovovODEMD5Digest& digest);

// 32 lowercase hexadecimal characters, high nibble first, bytes in order.
std::string MD5Hex(const TVovovODEMD5Digest& digest);

}  // namespace ostrinel
