#include "crypto/VovovODEAES256.h"

#include <gtest/gtest.h>

#include "helpers/EncryptionOpenSslCbc.h"
#include "helpers/HexBytes.h"

namespace ostrinel {
namespace {

using test::FromHex;
using test::ToHex;

const std::string kKey = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");

// FIPS-197 appendix C.3: one block through AES-256.
TEST(AES256, BlockMatchesTheStandardsExample) {
  const std::string plain = FromHex("00112233445566778899aabbccddeeff");
  const std::string sealed = AES256EncryptBlock(kKey, plain);
  EXPECT_EQ(ToHex(sealed), "8ea2b7ca516745bfeafc49904b496089");
  EXPECT_EQ(AES256DecryptBlock(kKey, sealed), plain);
  EXPECT_EQ(AES256EncryptBlock(kKey.substr(0, 16), plain), "") << "a short key";
  EXPECT_EQ(AES256DecryptBlock(kKey, plain.substr(1)), "") << "a short block";
}

// NIST SP 800-38A F.2.1 (AES-128-CBC) and F.2.5 (AES-256-CBC), first block.
TEST(AES256, CBCWithoutPaddingMatchesNistExamples) {
  const std::string iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const std::string plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
  EXPECT_EQ(ToHex(AESEncryptCBCNoPadding(FromHex("2b7e151628aed2a6abf7158809cf4f3c"), iv, plain)),
            "7649abac8119b246cee98e9b12e9197d");
  const std::string key256 =
      FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const std::string sealed = AESEncryptCBCNoPadding(key256, iv, plain);
  EXPECT_EQ(ToHex(sealed), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
  EXPECT_EQ(AESDecryptCBCNoPadding(key256, iv, sealed), plain);
  EXPECT_EQ(AESEncryptCBCNoPadding(key256, iv, plain.substr(1)), "") << "no whole blocks";
}

// The AESV3 form: a random IV, then whole padded blocks; decryption undoes it.
TEST(AES256, EncryptAddsIvAndPaddingAndDecryptRemovesThem) {
  struct Case {
    size_t plainBytes;
    size_t sealedBytes;
  };
  const Case cases[] = {{0, 32}, {15, 32}, {16, 48}, {33, 64}, {100, 128}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string plain(cases[i].plainBytes, 'p');
    const std::string sealed = AES256Encrypt(kKey, plain);
    EXPECT_EQ(sealed.size(), cases[i].sealedBytes) << "row " << i;
    EXPECT_EQ(AES256Decrypt(kKey, sealed), plain) << "row " << i;
    // OpenSSL's own padding check judges the framing the engine adds.
    EXPECT_EQ(test::OpenSslOpen(kKey, sealed), plain) << "row " << i;
    EXPECT_EQ(AES256Decrypt(kKey, test::OpenSslSeal(kKey, sealed.substr(0, 16), plain)), plain)
        << "row " << i << ": what OpenSSL seals";
  }
  EXPECT_NE(AES256Encrypt(kKey, "same"), AES256Encrypt(kKey, "same")) << "a fresh IV each time";
  EXPECT_EQ(AES256Decrypt(kKey, std::string(16, 'x')), "") << "an IV alone";
  // A flipped bit of the IV flips the same bit of the one block's last byte: the
  // padding byte 15 reads 90, past the data. (Flipping the ciphertext instead gives
  // a random padding byte, and a test that failed once in 256 runs.)
  std::string bad = AES256Encrypt(kKey, "x");
  bad[15] = static_cast<char>(bad[15] ^ 0x55);
  EXPECT_LE(AES256Decrypt(kKey, bad).size(), 15u) << "bad padding never reads past the data";
}

}  // namespace
}  // namespace ostrinel
