/*
 * Checks MD5 over a whole string and over a stream against the same published digests. Each table
 * row hashes its input both ways, so the two routes must agree with each other as well as with the
 * expected hex. The remaining tests pin down the byte order of the raw digest and where in a
 * stream the hashing starts.
 */
#include "crypto/VovovODEMD5.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ostrinel {
namespace {

// The test suite of RFC 1321, appendix A.5, and one input far longer than a
// digest piece.
TEST(MD5DigestTest, MatchesPublishedDigests) {
  struct Case {
    std::string input;
    const char* hex;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
       "0",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // a million bytes: many 8000-byte pieces and a partial one
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    TVovovODEMD5Digest digest = MD5Digest(c.input);
    EXPECT_EQ(MD5Hex(digest), c.hex) << "row " << i;
    std::istringstream stream(c.input);
    EXPECT_EQ(MD5OfStream(stream), DigestBytes(digest)) << "row " << i;
  }
}

// For "abc" the hex form starts with 90 and ends with 72, so the raw bytes must run in the same
// order. The casts matter: where char is signed, 0x90 would read as -112 and not match.
TEST(MD5DigestTest, DigestBytesAreTheRecordsMemoryImage) {
  std::string bytes = DigestBytes(MD5Digest("abc"));
  ASSERT_EQ(bytes.size(), 16u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0x90);
  EXPECT_EQ(static_cast<uint8_t>(bytes[15]), 0x72);
}

TEST(MD5OfStreamTest, DigestsFromTheStartWhateverThePosition) {
  std::istringstream stream("message digest");
  std::string skipped(4, '\0');
  // Moves the read position past "mess"; hashing from there would give the digest of "age digest".
  stream.read(skipped.data(), 4);
  EXPECT_EQ(MD5OfStream(stream), DigestBytes(MD5Digest("message digest")));
}

}  // namespace
}  // namespace ostrinel
