/*
 * Checks the AES-128 block cipher, its CBC mode and the padded form built on it, using published
 * answers and OpenSSL as outside references. TVovovODEAES128 handles blocks and plain CBC and adds
 * neither IV nor padding. AESEncrypt puts a 16-byte IV in front and padding at the end, and
 * AESDecrypt takes both off again, so the tests split sealed data at byte 16.
 */
#include "crypto/VovovODEAES.h"

#include <gtest/gtest.h>

#include "helpers/EncryptionOpenSslCbc.h"
#include "helpers/HexBytes.h"

namespace ostrinel {
namespace {

using test::FromHex;
using test::ToHex;

const std::string kKey = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
// A fixed IV makes CBC output repeatable, which comparison with known answers needs.
const std::string kIV = FromHex("000102030405060708090a0b0c0d0e0f");

// Known answers of FIPS-197 (appendices B and C.1), both directions.
TEST(AES128Test, BlockCipherMatchesKnownAnswers) {
  struct Case {
    const char* keyHex;
    const char* plainHex;
    const char* cipherHex;
  };
  const Case cases[] = {
      {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
       "3925841d02dc09fbdc118597196a0b32"},
      {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
       "69c4e0d86a7b0430d8cdb78070b4c55a"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    TVovovODEAES128 aes;
    aes.SetKey(FromHex(c.keyHex));
    std::string block = FromHex(c.plainHex);
    auto* bytes = reinterpret_cast<uint8_t*>(block.data());
    // Input and output are the same buffer, so the cipher must also work in place. The decryption
    // below reuses the key from the single SetKey call.
    aes.EncryptBlock(bytes, bytes);
    EXPECT_EQ(ToHex(block), c.cipherHex) << "row " << i;
    aes.DecryptBlock(bytes, bytes);
    EXPECT_EQ(ToHex(block), c.plainHex) << "row " << i;
  }
}

// CBC-AES128 of NIST SP 800-38A, F.2.1 and F.2.2.
TEST(AES128Test, CBCMatchesKnownAnswers) {
  // Four blocks, 64 bytes in all. The first depends on the IV alone; the other three show that the
  // chaining is right.
  const std::string plain = FromHex(
      "6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710");
  const std::string cipher = FromHex(
      "7649abac8119b246cee98e9b12e9197d 5086cb9b507219ee95db113a917678b2"
      "73bed6b8e3c1743b7116e69e22229516 3ff1caa1681fac09120eca307586e1a7");
  TVovovODEAES128 aes;
  EXPECT_EQ(ToHex(aes.EncryptCBC(kKey, kIV, plain)), ToHex(cipher));
  EXPECT_EQ(ToHex(aes.DecryptCBC(kKey, kIV, cipher)), ToHex(plain));
}

// Plain CBC keeps the input length and encrypts whole blocks only. Of 20 bytes, 16 are encrypted
// and the last 4 come out as zeros, so a caller must pad first if the tail matters.
TEST(AES128Test, CBCLeavesZerosAfterTheLastWholeBlock) {
  TVovovODEAES128 aes;
  std::string out = aes.EncryptCBC(kKey, kIV, std::string(20, 'x'));
  ASSERT_EQ(out.size(), 20u);
  EXPECT_EQ(out.substr(16), std::string(4, '\0'));
}

TEST(AESEncryptTest, PadsToWholeBlocksBehindARandomIV) {
  struct Case {
    size_t plainLength;
    size_t outputLength;
  };
  const Case cases[] = {
      {0, 32},   // the empty text still gets a whole block of padding
      {15, 32},  // one byte of padding
      {16, 48},  // a full block of padding after a full block
      {17, 48},
      {100, 128},  // many blocks chained
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::string plain(c.plainLength, 'p');
    std::string data = AESEncrypt(kKey, plain);
    ASSERT_EQ(data.size(), c.outputLength) << "row " << i;
    TVovovODEAES128 aes;
    // Plain CBC is used here because it leaves the padding in place to be checked, which
    // AESDecrypt would remove.
    std::string padded = aes.DecryptCBC(kKey, data.substr(0, 16), data.substr(16));
    // The pad value equals the pad length: for 17 bytes of text, 48 - 16 - 17 = 15, so fifteen
    // bytes of value 15 follow the text.
    size_t padLength = c.outputLength - 16 - c.plainLength;
    EXPECT_EQ(padded, plain + std::string(padLength, static_cast<char>(padLength))) << "row " << i;
    EXPECT_EQ(AESDecrypt(kKey, data), plain) << "row " << i;
    EXPECT_EQ(test::OpenSslOpen(kKey, data), plain) << "row " << i << ": OpenSSL disagrees";
  }
}

// OpenSSL seals with a fixed IV, the engine opens; the engine's own round trip
// would pass with a cipher that is wrong in both directions alike.
TEST(AESDecryptTest, OpensWhatOpenSslSeals) {
  for (size_t length : {0, 1, 15, 16, 31, 64, 1000}) {
    std::string plain(length, '\0');
    // The pattern repeats only after 256 bytes, so neighbouring blocks differ and a swapped or
    // wrongly chained block would show.
    for (size_t i = 0; i < length; ++i) plain[i] = static_cast<char>(i * 7 + 3);
    EXPECT_EQ(ToHex(AESDecrypt(kKey, test::OpenSslSeal(kKey, kIV, plain))), ToHex(plain))
        << "length " << length;
  }
}

TEST(AESEncryptTest, EachCallTakesAFreshIV) {
  std::string first = AESEncrypt(kKey, "same text");
  std::string second = AESEncrypt(kKey, "same text");
  // The first 16 bytes are the IV itself. It travels with the data, so both results open with the
  // key alone.
  EXPECT_NE(first.substr(0, 16), second.substr(0, 16));
  EXPECT_NE(first, second);
  EXPECT_EQ(AESDecrypt(kKey, first), "same text");
  EXPECT_EQ(AESDecrypt(kKey, second), "same text");
}

// Ciphertext whose last decrypted byte is `lastByte`, behind kIV.
std::string WithLastByte(uint8_t lastByte) {
  // 32 bytes fill two blocks exactly, so the chosen byte is encrypted as the last one and comes
  // back where AESDecrypt looks for the pad length.
  std::string plain(32, 'a');
  plain.back() = static_cast<char>(lastByte);
  TVovovODEAES128 aes;
  return kIV + aes.EncryptCBC(kKey, kIV, plain);
}

TEST(AESDecryptTest, EdgeCases) {
  struct Case {
    const char* what;
    std::string data;
    std::string plain;
  };
  // The last decrypted byte says how much to cut, measured against the decrypted length of 32: 2
  // leaves 30 bytes, while 32 and 33 both leave nothing. In the row with value 2 the byte before
  // it is 'a', yet the cut is still made.
  const Case cases[] = {
      {"no data", "", ""},
      {"shorter than an IV", std::string(15, 'i'), ""},
      {"an IV and nothing else", std::string(16, 'i'), ""},
      {"padding byte 0 cuts nothing", WithLastByte(0), std::string(31, 'a') + '\0'},
      {"padding byte 32 cuts everything", WithLastByte(32), ""},
      {"padding byte beyond the length", WithLastByte(33), ""},
      {"padding bytes are not examined", WithLastByte(2), std::string(30, 'a')},
      // a partial last block decrypts to zeros, whose value 0 cuts nothing
      {"partial last block", WithLastByte(2) + "xyz",
       std::string(30, 'a') + "a\x02" + std::string(3, '\0')},
  };
  for (const Case& c : cases) {
    // Hex keeps zero and control bytes readable when a row fails.
    EXPECT_EQ(ToHex(AESDecrypt(kKey, c.data)), ToHex(c.plain)) << c.what;
  }
}

TEST(AESDecryptTest, AShortKeyIsPaddedWithZeros) {
  std::string data = AESEncrypt(std::string(5, 'k'), "text");
  // Five key bytes and eleven zeros make the 16 that AES-128 needs. Sealing with the short key and
  // opening with the full one shows that the zeros go at the end.
  EXPECT_EQ(AESDecrypt(std::string(5, 'k') + std::string(11, '\0'), data), "text");
}

}  // namespace
}  // namespace ostrinel
