#pragma once

// zlib-wrapped deflate data of bytes around a long run of zeros, written
// directly rather than by running zlib over the zeros: the decompression
// bombs of the tests decode to hundreds of megabytes, and deflating that many
// zeros would take a second each. The data is one block of fixed codes:
// literals for head and tail, and for the zeros a literal 0 followed by
// matches of length 258 at distance 1 (13 bits for every 258 zeros), so it
// inflates about 1,000 times, as zlib's own deflate of zeros does.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrinel::test {

// Bits written least significant first, as deflate packs them.
class DeflateBitWriter {
 public:
  void Put(uint32_t bits, int count) {
    for (int i = 0; i < count; ++i) {
      byte_ |= static_cast<uint8_t>(((bits >> i) & 1) << filled_);
      if (++filled_ == 8) Flush();
    }
  }
  // A Huffman code, whose bits deflate stores most significant first.
  void PutCode(uint32_t code, int count) {
    for (int i = count - 1; i >= 0; --i) Put((code >> i) & 1, 1);
  }
  std::string Finish() {
    if (filled_ != 0) Flush();
    return out_;
  }

 private:
  void Flush() {
    out_ += static_cast<char>(byte_);
    byte_ = 0;
    filled_ = 0;
  }
  std::string out_;
  uint8_t byte_ = 0;
  int filled_ = 0;
};

// A literal byte in the fixed code.
inline void PutFixedLiteral(DeflateBitWriter& bits, uint8_t byte) {
  if (byte < 144) {
    bits.PutCode(0x30 + byte, 8);
  } else {
    bits.PutCode(0x190 + (byte - 144), 9);
  }
}

// head, count zero bytes, then tail, deflated; inflates back exactly.
inline std::string DeflateAroundZeros(std::string_view head, uint64_t count,
                                      std::string_view tail = {}) {
  constexpr uint32_t kLength258 = 0xC5;  // code 285, 8 bits, no extra bits
  constexpr uint32_t kEndOfBlock = 0;    // code 256, 7 bits
  DeflateBitWriter bits;
  bits.Put(1, 1);  // the final block
  bits.Put(1, 2);  // fixed codes
  for (char c : head) PutFixedLiteral(bits, static_cast<uint8_t>(c));
  if (count > 0) {
    PutFixedLiteral(bits, 0);
    uint64_t left = count - 1;
    for (; left >= 258; left -= 258) {
      bits.PutCode(kLength258, 8);
      bits.PutCode(0, 5);  // distance 1
    }
    for (; left > 0; --left) PutFixedLiteral(bits, 0);
  }
  for (char c : tail) PutFixedLiteral(bits, static_cast<uint8_t>(c));
  bits.PutCode(kEndOfBlock, 7);
  // The Adler-32 of the zeros alone: its low sum stays 1, its high sum counts them.
  const uLong zeros = ((count % 65521) << 16) | 1;
  uLong adler = adler32(1, reinterpret_cast<const Bytef*>(head.data()),
                        static_cast<uInt>(head.size()));
  adler = adler32_combine(adler, zeros, static_cast<z_off_t>(count));
  const uLong tailAdler = adler32(1, reinterpret_cast<const Bytef*>(tail.data()),
                                  static_cast<uInt>(tail.size()));
  adler = adler32_combine(adler, tailAdler, static_cast<z_off_t>(tail.size()));
  std::string out = "\x78\x9C" + bits.Finish();
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((adler >> shift) & 0xFF);
  return out;
}

}  // namespace ostrinel::test
