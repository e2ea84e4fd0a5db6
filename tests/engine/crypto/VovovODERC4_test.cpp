#include "crypto/VovovODERC4.h"

#include <gtest/gtest.h>

#include "helpers/HexBytes.h"

namespace ostrinel {
namespace {

using test::FromHex;
using test::ToHex;

// Key-stream bytes of RFC 6229 (encrypting zeros gives the key stream itself).
TEST(RC4CryptTest, MatchesPublishedKeyStreams) {
  struct Case {
    const char* keyHex;
    size_t offset;
    const char* streamHex;
  };
  const Case cases[] = {
      // 40-bit key, first block and a block past the 256-byte mark
      {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
      {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
      {"0102030405", 4096, "ff25b58995996707e51fbdf08b34d875"},
      // 64-bit key
      {"0102030405060708", 0, "97ab8a1bf0afb96132f2f67258da15a8"},
      {"0102030405060708", 240, "9636ebc9841926f4f7d1f362bddf6e18"},
      // 128-bit key, as the 128-bit security handler uses
      {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
      {"0102030405060708090a0b0c0d0e0f10", 4080, "ff38265c1642c1abe8d3c2fe5e572bf8"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::string stream = RC4Crypt(FromHex(c.keyHex), std::string(c.offset + 16, '\0'));
    EXPECT_EQ(ToHex(stream.substr(c.offset)), c.streamHex) << "row " << i;
  }
}

TEST(RC4CryptTest, EncryptsTextAndDecryptsWithTheSameCall) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipherHex;
  };
  const Case cases[] = {
      {"Key", "Plaintext", "bbf316e8d940af0ad3"},
      {"Wiki", "pedia", "1021bf0420"},
      {"Secret", "Attack at dawn", "45a01f645fc35b383552544b9bf5"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::string cipher = RC4Crypt(c.key, c.plain);
    EXPECT_EQ(ToHex(cipher), c.cipherHex) << "row " << i;
    EXPECT_EQ(RC4Crypt(c.key, cipher), c.plain) << "row " << i;
  }
}

TEST(RC4CryptTest, EdgeCases) {
  EXPECT_EQ(RC4Crypt("Key", ""), "");
  // Without a key there is no key stream; the data must come back untouched.
  const std::string data("a\0b", 3);
  EXPECT_EQ(RC4Crypt("", data), data);
}

}  // namespace
}  // namespace ostrinel
