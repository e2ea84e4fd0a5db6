#include "support/VovovODEIntegerSet.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ostrinel {
namespace {

TEST(IntegerSetTest, IncludeReportsNewNumbers) {
  struct Step {
    bool include;  // Include, else Contains
    std::uint32_t number;
    bool result;
  };
  const Step kSteps[] = {
      {false, 70000, false},  // empty set
      {true, 70000, true},    // newly added
      {true, 70000, false},   // already there
      {false, 70000, true},
      {false, 70001, false},  // neighbour in the same page
      {false, 4464, false},   // same low 16 bits, other page
      {true, 0, true},
      {false, 0, true},
      {true, 0xFFFFFFFF, true},  // the largest number gets the last page
      {false, 0xFFFFFFFF, true},
      {false, 0xFFFFFFFE, false},
      {true, 0x8000003F, true},  // word boundaries inside a page
      {false, 0x80000040, false},
      {true, 0x80000040, true},
  };
  DAVEZadeviDevivuVoradovUdiz set;
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    const Step& step = kSteps[i];
    const bool result = step.include ? set.Include(step.number) : set.Contains(step.number);
    EXPECT_EQ(result, step.result) << "step " << i;
  }
  set.Clear();
  EXPECT_FALSE(set.Contains(70000));
  EXPECT_FALSE(set.Contains(0xFFFFFFFF));
  EXPECT_TRUE(set.Include(70000));
}

}  // namespace
}  // namespace ostrinel
