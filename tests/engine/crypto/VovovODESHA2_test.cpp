/*
 * Compares three SHA-2 digest lengths with known answers; the functions return raw bytes, so each
 * result is turned into hex before it is compared.
 */
#include "crypto/VovovODESHA2.h"

#include <gtest/gtest.h>

#include "helpers/HexBytes.h"

namespace ostrinel {
namespace {

// FIPS 180-4 examples for the message "abc".
TEST(SHA2, DigestsOfAbcMatchTheStandard) {
  EXPECT_EQ(test::ToHex(SHA256("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(test::ToHex(SHA384("abc")),
            "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed"
            "8086072ba1e7cc2358baeca134c825a7");
  EXPECT_EQ(test::ToHex(SHA512("abc")),
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
            "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
  // The result is 32 raw bytes (256 bits), not 64 hex digits, even for an empty message.
  EXPECT_EQ(SHA256("").size(), 32u);
}

}  // namespace
}  // namespace ostrinel
