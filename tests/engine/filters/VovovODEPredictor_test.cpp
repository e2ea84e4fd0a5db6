/*
 * Checks how prediction is undone on decoded stream data, with rows small enough to work out by
 * hand. PaethPredictor is tested alone first, then UndoPredictor with PNG rows, which carry their
 * own type byte, with TIFF differencing, which has none, and with parameters that describe no
 * usable row. The tables are run by CheckCases, which takes input and expected output as hex.
 */
#include "filters/VovovODEPredictor.h"

#include <gtest/gtest.h>

#include "helpers/HexBytes.h"

namespace ostrinel {
namespace {

using test::FromHex;
using test::ToHex;

TEST(PaethPredictorTest, PicksTheNearestNeighbourPreferringLeftThenUp) {
  struct Case {
    uint8_t left, up, upperLeft, expected;
  };
  // The estimate is left + up - upperLeft, and the neighbour closest to it wins. For 40, 10, 20 it
  // is 30: left and upper-left are both 10 away, and left is taken. For 10, 40, 20 it is 30 again,
  // with up and upper-left tied, and up is taken.
  const Case cases[] = {
      {210, 20, 10, 210},  // far from up: left
      {0, 10, 0, 10},      // first pixel of a row below another: up
      {10, 20, 15, 15},    // upper-left lies nearest
      {40, 10, 20, 40},    // left ties with upper-left: left
      {10, 40, 20, 40},    // up ties with upper-left: up
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(PaethPredictor(c.left, c.up, c.upperLeft), c.expected) << "row " << i;
  }
}

struct PredictorCase {
  const char* what;
  // Predictor, colours, bits per sample and columns, in that order.
  TPDFFlateParms parms;
  const char* inputHex;
  const char* outputHex;
};

void CheckCases(const PredictorCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const PredictorCase& c = cases[i];
    // The expected hex goes through FromHex and back so that the spaces between its rows do not
    // count.
    EXPECT_EQ(ToHex(UndoPredictor(FromHex(c.inputHex), c.parms)), ToHex(FromHex(c.outputHex)))
        << "row " << i << ": " << c.what;
  }
}

// Rows of four one-byte pixels; the first row (type 0) is 0a 14 0f 28.
TEST(UndoPredictorTest, UndoesEveryPngRowType) {
  const TPDFFlateParms parms{12, 1, 8, 4};
  // Average adds half of left plus up, rounded down. In its row c8 + (00 + 0a) / 2 gives cd, then
  // 64 + (cd + 14) / 2 gives d4. Left is the byte one whole pixel back, and at least one byte back
  // when pixels are smaller than that.
  const PredictorCase cases[] = {
      {"None", parms, "00 0a140f28 00 c86407fa", "0a140f28 c86407fa"},
      {"Sub wraps modulo 256", parms, "00 0a140f28 01 c86407fa", "0a140f28 c82c332d"},
      {"Up", parms, "00 0a140f28 02 c86407fa", "0a140f28 d2781622"},
      {"Average sums without wrap", parms, "00 0a140f28 03 c86407fa", "0a140f28 cdd4784a"},
      {"Paeth", parms, "00 0a140f28 04 c86407fa", "0a140f28 d2363d37"},
      {"unknown type leaves the row", parms, "00 0a140f28 05 c86407fa", "0a140f28 c86407fa"},
      {"Up on the first row sees zeros", parms, "02 c86407fa", "c86407fa"},
      {"Average on the first row halves left", parms, "03 c86407fa", "c8c86b2f"},
      {"Paeth on the first row takes left", parms, "04 c86407fa", "c82c332d"},
      {"bytes after the last whole row are dropped", parms, "00 0a140f28 00 c864", "0a140f28"},
      {"three-byte pixels, Sub",
       {10, 3, 8, 2},
       "00 010203040506 01 0a141e010203",
       "010203040506 0a141e0b1621"},
      {"three-byte pixels, Paeth",
       {10, 3, 8, 2},
       "00 010203040506 04 0a141e010203",
       "010203040506 0b16210c1824"},
      {"16-bit samples take two-byte pixels",
       {10, 1, 16, 2},
       "00 01020304 03 0a141e01",
       "01020304 0a15240d"},
      {"12-bit pixels take two bytes", {10, 3, 4, 1}, "00 0102 01 0304", "0102 0304"},
      {"1-bit samples: eight pixels per byte", {15, 1, 1, 16}, "00 f00f 01 0101", "f00f 0102"},
  };
  CheckCases(cases, std::size(cases));
}

TEST(UndoPredictorTest, EveryPngPredictorFollowsTheRowsOwnType) {
  const std::string data = FromHex("01 0a140f28 02 c86407fa 04 01020304 03 05060708");
  const std::string expected = UndoPredictor(data, {10, 1, 8, 4});
  // Pins the result for predictor 10 to known bytes, so the loop below does not merely compare the
  // function with itself.
  EXPECT_EQ(ToHex(expected), "0a1e2d55d282344fd38437536e7f6262");
  for (int32_t predictor = 11; predictor <= 15; ++predictor) {
    EXPECT_EQ(UndoPredictor(data, {predictor, 1, 8, 4}), expected) << "predictor " << predictor;
  }
}

TEST(UndoPredictorTest, UndoesTiffDifferencing) {
  // Each sample adds the one of the same colour to its left, modulo the sample size. 6f holds the
  // 2-bit pixels (1,2) and (3,3); the second becomes (4,5), wraps to (0,1), and the row reads 61.
  const PredictorCase cases[] = {
      {"8-bit RGB, per colour", {2, 3, 8, 2}, "010203 0a141e", "010203 0b1621"},
      {"each row starts again", {2, 1, 8, 2}, "0102 0304", "0103 0307"},
      {"16-bit samples carry into the high byte", {2, 1, 16, 2}, "01ff 0002", "01ff 0201"},
      {"4-bit samples", {2, 1, 4, 4}, "1111", "1234"},
      {"2-bit samples, two colours, wrap", {2, 2, 2, 2}, "6f", "61"},
      {"1-bit samples", {2, 1, 1, 8}, "80", "ff"},
      {"partial row dropped", {2, 1, 8, 2}, "0102 03", "0103"},
      {"odd sample size: rows unchanged", {2, 1, 3, 8}, "abcdef", "abcdef"},
  };
  CheckCases(cases, std::size(cases));
}

TEST(UndoPredictorTest, EdgeCases) {
  // Only predictor 1 keeps a partial row. The product of the three huge values is near 2^93, so
  // even 64-bit arithmetic cannot hold the row size.
  const PredictorCase cases[] = {
      {"no predictor keeps everything", {1, 1, 8, 4}, "0102030405", "0102030405"},
      {"predictors 3 to 9 cut rows only", {5, 1, 8, 2}, "010203", "0102"},
      {"zero columns", {12, 1, 8, 0}, "000102", ""},
      {"negative colours", {12, -3, 8, 1}, "000102", ""},
      {"zero bits", {2, 1, 0, 4}, "01020304", ""},
      {"a row longer than the data", {12, 1, 8, 9}, "000102", ""},
      {"huge values must not overflow", {12, 2147483647, 2147483647, 2147483647}, "0001", ""},
      {"no data", {12, 1, 8, 1}, "", ""},
  };
  CheckCases(cases, std::size(cases));
}

}  // namespace
}  // namespace ostrinel
