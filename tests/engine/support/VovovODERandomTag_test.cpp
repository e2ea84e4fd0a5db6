#include "support/VovovODERandomTag.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/VovovODESecureRandom.h"

namespace {

TEST(RandomTagTest, EightLowerHexCharactersThatDiffer) {
  std::set<std::string> tags;
  for (int i = 0; i < 50; ++i) {
    const std::string tag = MakeRandomTag();
    ASSERT_EQ(tag.size(), 8u) << tag;
    EXPECT_EQ(tag.find_first_not_of("0123456789abcdef"), std::string::npos) << tag;
    tags.insert(tag);
  }
  EXPECT_EQ(tags.size(), 50u);
}

TEST(RandomTagTest, SecureRandomBytes) {
  std::string a, b;
  ASSERT_TRUE(SecureRandomBytes(32, a));
  ASSERT_TRUE(SecureRandomBytes(32, b));
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(SecureRandomBytes(0, a));
  EXPECT_TRUE(a.empty());
}

}  // namespace
