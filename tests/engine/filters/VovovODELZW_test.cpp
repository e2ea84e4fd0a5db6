#include "filters/VovovODELZW.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "helpers/HexBytes.h"

namespace ostrinel {
namespace {

using test::FromHex;
using test::ToHex;

struct Code {
  uint32_t value;
  int width;
};

// Packs codes most significant bit first (or least first), padding with zeros.
std::string PackCodes(const std::vector<Code>& codes, bool msbFirst = true) {
  std::string out;
  uint64_t bits = 0;
  int count = 0;
  for (const Code& c : codes) {
    bits = msbFirst ? bits << c.width | c.value : bits | uint64_t(c.value) << count;
    count += c.width;
    while (count >= 8) {
      count -= 8;
      out += static_cast<char>(msbFirst ? bits >> count : bits);
      if (!msbFirst) bits >>= 8;
    }
  }
  if (count > 0) out += static_cast<char>(msbFirst ? bits << (8 - count) : bits);
  return out;
}

// A plain LZW encoder as PDF writers implement it: a clear code first, the
// code width growing after table entry 2^n - 1 (early change) or 2^n, and a
// clear code whenever the table holds `clearAt` entries.
std::string EncodeLZW(std::string_view data, bool earlyChange, uint32_t clearAt = 4094) {
  std::vector<Code> codes;
  std::map<std::string, uint32_t> table;
  uint32_t next = 0;
  int width = 9;
  auto reset = [&] {
    table.clear();
    for (uint32_t b = 0; b < 256; ++b) table[std::string(1, char(b))] = b;
    next = 258;
    width = 9;
  };
  auto grow = [&](uint32_t entry) {
    if (entry + (earlyChange ? 1 : 0) == (1u << width) && width < 12) ++width;
  };
  reset();
  codes.push_back({256, width});
  std::string current;
  for (char c : data) {
    if (table.count(current + c)) {
      current += c;
      continue;
    }
    codes.push_back({table[current], width});
    table[current + c] = next;
    grow(next++);
    if (next == clearAt) {
      codes.push_back({256, width});
      reset();
    }
    current = c;
  }
  if (!current.empty()) {
    codes.push_back({table[current], width});
    grow(next);  // the decoder adds an entry for this last code too
  }
  codes.push_back({257, width});
  return PackCodes(codes);
}

std::string Decode(std::string_view data, bool earlyChange, TPDFLZWParms parms = {},
                   size_t limit = kMaxDecodedStreamBytes) {
  TPDFLZWDecompressor decoder;
  decoder.EarlyChange = earlyChange;
  return decoder.Decode(data, parms, limit);
}

TEST(LZWDecodeTest, DecodesTheReferenceExample) {
  EXPECT_EQ(ToHex(Decode(FromHex("800b6050220c0c8501"), true)), "2d2d2d2d2d412d2d2d42");
}

TEST(LZWDecodeTest, DecodesHandPackedStreams) {
  struct Case {
    const char* what;
    std::vector<Code> codes;
    bool msbFirst;
    const char* expected;
  };
  const Case cases[] = {
      {"no leading clear code",
       {{45, 9}, {258, 9}, {258, 9}, {65, 9}, {259, 9}, {66, 9}, {257, 9}},
       true,
       "-----A---B"},
      {"clear code in the middle",
       {{256, 9}, {65, 9}, {66, 9}, {258, 9}, {256, 9}, {67, 9}, {68, 9}, {258, 9}, {257, 9}},
       true,
       "ABABCDCD"},
      {"least significant bit first",
       {{256, 9}, {45, 9}, {258, 9}, {258, 9}, {65, 9}, {259, 9}, {66, 9}, {257, 9}},
       false,
       "-----A---B"},
      {"no end code: stops at the last whole code", {{45, 9}, {66, 9}}, true, "-B"},
      {"only an end code", {{257, 9}}, true, ""},
  };
  for (const Case& c : cases) {
    TPDFLZWDecompressor decoder;
    decoder.FillOrder = c.msbFirst;
    EXPECT_EQ(decoder.Decode(PackCodes(c.codes, c.msbFirst), {}), c.expected) << c.what;
  }
}

TEST(LZWDecodeTest, RoundTripsThroughEveryCodeWidthAndClears) {
  std::mt19937 generator(3);
  std::string text;
  while (text.size() < 100000) {
    static const char* const kWords[] = {"stream ", "endobj ", "<</Type", "/Page ", "0 R ", "\n"};
    text += kWords[generator() % 6];
    text += static_cast<char>('a' + generator() % 26);
  }
  struct Case {
    const char* what;
    bool earlyChange;
    uint32_t clearAt;
  };
  const Case cases[] = {
      {"early change, clear when full", true, 4094},
      {"late change, clear when full", false, 4094},
      {"clear while codes are 10 bits wide", true, 700},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Decode(EncodeLZW(text, c.earlyChange, c.clearAt), c.earlyChange) == text) << c.what;
  }
}

TEST(LZWDecodeTest, UndoesPredictors) {
  const std::string data = EncodeLZW(FromHex("01010101 05010101 07"), true);
  EXPECT_EQ(ToHex(Decode(data, true, {2, 1, 8, 4})), "0102030405060708");
  const std::string png = EncodeLZW(FromHex("02 0102 02 0101"), true);
  EXPECT_EQ(ToHex(Decode(png, true, {12, 1, 8, 2})), "01020203");
}

// Codes that keep extending the last table slot without a clear code.
std::string OverrunningStream(size_t extraCodes) {
  std::vector<Code> codes = {{256, 9}, {'a', 9}};
  for (uint32_t next = 258; next < 4095; ++next) {
    // with early change the width grows after slots 510, 1022 and 2046
    int width = next <= 510 ? 9 : next <= 1022 ? 10 : next <= 2046 ? 11 : 12;
    codes.push_back({next, width});
  }
  for (size_t i = 0; i < extraCodes; ++i) codes.push_back({4095, 12});
  return PackCodes(codes);
}

TEST(LZWDecodeTest, TableOverrunKeepsStringsBounded) {
  // Without a bound each further code would append one byte more than the one
  // before, past 6000 bytes by the end.
  const size_t extraCodes = 3000;
  const std::string out = Decode(OverrunningStream(extraCodes), true);
  const std::string oneMore = Decode(OverrunningStream(extraCodes + 1), true);
  EXPECT_LE(oneMore.size() - out.size(), 4096u);
  EXPECT_EQ(oneMore.find_first_not_of('a'), std::string::npos);
  EXPECT_EQ(Decode(OverrunningStream(extraCodes), true, {}, 1 << 20), "") << "past the limit";
}

}  // namespace
}  // namespace ostrinel
