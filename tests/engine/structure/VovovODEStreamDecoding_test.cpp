#include <gtest/gtest.h>

#include "helpers/Deflate.h"
#include "helpers/HexBytes.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

using ostrinel::test::Deflate;
using ostrinel::test::ToHex;

// A stream of store with dictionary text dict and raw data.
TPDFStream* MakeStream(TPDFStructure& store, const std::string& dict, const std::string& data) {
  TPDFStream* stream = store.MakeStream(data);
  stream->SetDictionary(PDFCast<TPDFDictionary>(store.ParseObject(dict)));
  return stream;
}

// "<~...~>" ASCII85 text of bytes (whole groups only, no "z").
std::string ASCII85(const std::string& bytes) {
  std::string out;
  std::string padded = bytes + std::string((4 - bytes.size() % 4) % 4, '\0');
  for (size_t i = 0; i < padded.size(); i += 4) {
    uint32_t value = 0;
    for (int k = 0; k < 4; ++k) value = value << 8 | static_cast<uint8_t>(padded[i + k]);
    char group[5];
    for (int k = 4; k >= 0; --k, value /= 85) group[k] = static_cast<char>('!' + value % 85);
    out.append(group, 5);
  }
  out.resize(out.size() - (padded.size() - bytes.size()));
  return out + "~>";
}

TEST(GetDecodedDataTest, RunsTheFilterListInOrder) {
  const std::string plain = "plain text of a stream, plain text of a stream";
  // Two rows of PNG Up: the second row adds the first.
  const std::string upRows =
      std::string("\x02\x01\x02\x03\x04\x05", 6) + std::string("\x02\x01\x01\x01\x01\x01", 6);
  const std::string upDecoded = "\x01\x02\x03\x04\x05\x02\x03\x04\x05\x06";
  struct Case {
    std::string dict;
    std::string data;
    std::string expected;
  } cases[] = {
      // No filter, and a filter that is neither name nor array: stored bytes.
      {"<< >>", plain, plain},
      {"<< /Filter 12 >>", plain, plain},
      {"<< /Filter /FlateDecode >>", Deflate(plain), plain},
      {"<< /Filter [/Fl] >>", Deflate(plain), plain},
      // ASCII85 first, then inflate.
      {"<< /Filter [/ASCII85Decode /FlateDecode] >>", ASCII85(Deflate(plain)), plain},
      // Items of the array that are no names are skipped; parameters follow
      // the names that remain.
      {"<< /Filter [1 /FlateDecode] /DecodeParms [<< /Predictor 12 /Columns 5 >>] >>",
       Deflate(upRows), upDecoded},
      {"<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 5 >> >>", Deflate(upRows),
       upDecoded},
      // /DP serves when /DecodeParms is absent, and loses when both are there.
      {"<< /Filter /FlateDecode /DP << /Predictor 12 /Columns 5 >> >>", Deflate(upRows), upDecoded},
      {"<< /Filter /FlateDecode /DecodeParms << >> /DP << /Predictor 12 /Columns 5 >> >>",
       Deflate(upRows), upRows},
      // Hex text first, then inflate; an unknown filter passes its input on.
      {"<< /Filter [/AHx /FlateDecode] >>", ToHex(Deflate(plain)) + ">", plain},
      {"<< /Filter [/RunLengthDecode /FlateDecode] >>", Deflate(plain), plain},
      {"<< /Filter /FlateDecode >>", "damaged", ""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    TPDFStructure store;
    TPDFStream* stream = MakeStream(store, cases[i].dict, cases[i].data);
    EXPECT_EQ(stream->GetDecodedData(), cases[i].expected) << "row " << i;
    EXPECT_EQ(stream->GetRawData(), cases[i].data) << "row " << i;
  }
}

// LZW codes clear, "A", "B", end, in 9 bits each: too few for the code
// width to change, so both settings of /EarlyChange read them alike.
TEST(GetDecodedDataTest, DecodesLzw) {
  TPDFStructure store;
  std::string packed;
  uint32_t bits = 0;
  int count = 0;
  for (uint32_t code : {256u, 65u, 66u, 257u}) {
    bits = bits << 9 | code;
    count += 9;
    while (count >= 8) {
      packed += static_cast<char>(bits >> (count - 8));
      count -= 8;
    }
  }
  if (count > 0) packed += static_cast<char>(bits << (8 - count));
  for (const char* dict :
       {"<< /Filter /LZWDecode >>", "<< /Filter /LZWDecode /DecodeParms << /EarlyChange 0 >> >>"}) {
    EXPECT_EQ(MakeStream(store, dict, packed)->GetDecodedData(), "AB") << dict;
  }
}

}  // namespace
}  // namespace ostrinel
