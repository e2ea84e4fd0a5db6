#include "crypto/VovovODECipherSelfTest.h"

#include <gtest/gtest.h>

namespace ostrinel {
namespace {

// Built with each compiler and optimisation level by the known-answer runs:
// the self-test that guards encrypted output must hold in every one of them.
TEST(CipherSelfTest, OwnCiphersPassTheirKnownAnswers) {
  EXPECT_TRUE(OwnCiphersPassKnownAnswers());
}

}  // namespace
}  // namespace ostrinel
