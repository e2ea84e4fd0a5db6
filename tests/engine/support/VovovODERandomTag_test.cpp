/*
 * Checks the form of random tags and the length of random byte strings, and that repeated calls
 * give different results.
 */
#include "support/VovovODERandomTag.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "crypto/VovovODERandom.h"

namespace ostrinel {
namespace {

TEST(RandomTagTest, EightLowerHexCharactersThatDiffer) {
  std::set<std::string> tags;
  for (int i = 0; i < 50; ++i) {
    const std::string tag = MakeRandomTag();
    ASSERT_EQ(tag.size(), 8u) << tag;
    EXPECT_EQ(tag.find_first_not_of("0123456789abcdef"), std::string::npos) << tag;
    tags.insert(tag);
  }
  // The set drops duplicates; with 16^8 possible tags, 1225 pairs collide by chance about once in
  // 3.5 million runs.
  EXPECT_EQ(tags.size(), 50u);
}

TEST(RandomTagTest, SecureRandomBytesDiffer) {
  const std::string a = ostrinel::SecureRandomBytes(32);
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, ostrinel::SecureRandomBytes(32));
  EXPECT_TRUE(ostrinel::SecureRandomBytes(0).empty());
}

}  // namespace
}  // namespace ostrinel
