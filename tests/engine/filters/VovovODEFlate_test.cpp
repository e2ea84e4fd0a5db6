/*
 * Checks inflating, the predictor step after it, and deflating. The input streams are mostly built
 * with zlib directly, so the decompressor is judged apart from the engine's own compressor, which
 * only the last test uses. An empty result stands for refused data, whereas a stream that merely
 * stops early yields the bytes inflated so far.
 */
#include "filters/VovovODEFlate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "helpers/HexBytes.h"

namespace ostrinel {
namespace {

using test::FromHex;
using test::ToHex;

// zlib-wrapped deflate data of `plain`; windowBits -15 gives raw deflate and
// 31 a gzip wrapper.
std::string Deflate(std::string_view plain, int windowBits = 15) {
  z_stream stream{};
  // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that returns
  // void.
  EXPECT_EQ(
      deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY),
      Z_OK);
  // The buffer must hold the entire result: deflate is called once with Z_FINISH and answers
  // Z_STREAM_END only if everything fits.
  std::string out(deflateBound(&stream, plain.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::string RandomBytes(size_t count) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 generator(7);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(generator());
  return bytes;
}

TEST(FlateDecompressTest, InflatesWhateverTheRatio) {
  const std::string cases[] = {
      "hello, hello, hello",
      RandomBytes(300000),          // barely compressible: the first buffer almost fits
      std::string(10 << 20, '\0'),  // a thousand to one: many enlargements
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of data.
    EXPECT_TRUE(FlateDecompress(Deflate(cases[i])) == cases[i]) << "row " << i;
  }
}

TEST(FlateDecompressTest, DamagedOrForeignDataGivesNothing) {
  const std::string plain = RandomBytes(2000) + std::string(3000, 'x');
  const std::string good = Deflate(plain);
  std::string badHeader = good;
  // The low four bits of the first byte name the method: 0x78 says 8, deflate, and 0x79 says 9.
  badHeader[0] = 0x79;
  std::string badChecksum = good;
  badChecksum.back() ^= 0x01;
  std::string badMiddle = good;
  badMiddle[good.size() / 2] ^= 0x10;
  struct Case {
    const char* what;
    std::string data;
  };
  const Case cases[] = {
      {"empty input", ""},
      {"wrong header", badHeader},
      {"bad checksum", badChecksum},
      {"a byte changed in the middle", badMiddle},
      {"raw deflate without the zlib wrapper", Deflate(plain, -15)},
      {"gzip wrapper", Deflate(plain, 31)},
      {"hexadecimal text of a zlib stream", ToHex(good)},
  };
  for (const Case& c : cases) EXPECT_EQ(FlateDecompress(c.data), "") << c.what;
}

TEST(FlateDecompressTest, DataThatStopsEarlyGivesWhatWasInflated) {
  const std::string plain = RandomBytes(50000);
  const std::string good = Deflate(plain);

  std::string half = FlateDecompress(good.substr(0, good.size() / 2));
  EXPECT_GT(half.size(), 0u);
  EXPECT_LT(half.size(), plain.size());
  EXPECT_TRUE(plain.compare(0, half.size(), half) == 0);

  // The last four bytes are the Adler-32 checksum, so all the data is still there without them.
  EXPECT_TRUE(FlateDecompress(good.substr(0, good.size() - 4)) == plain) << "no checksum";
  EXPECT_TRUE(FlateDecompress(good + "endstream") == plain) << "bytes after the end";
}

TEST(FlateDecompressTest, OutputPastTheLimitGivesNothing) {
  const std::string plain(1 << 20, 'a');
  const std::string data = Deflate(plain);
  bool passed = false;
  EXPECT_EQ(FlateDecompress(data, plain.size(), &passed).size(), plain.size());
  EXPECT_FALSE(passed);
  // The limit is inclusive: 1048576 bytes pass a limit of 1048576 but not one of 1048575.
  EXPECT_EQ(FlateDecompress(data, plain.size() - 1, &passed), "");
  EXPECT_TRUE(passed);
  // A bomb: about 16 KB that would inflate to 16 MB, against a 1 MB budget.
  const std::string bomb = Deflate(std::string(16 << 20, '\0'));
  EXPECT_LT(bomb.size(), 20000u);
  // The flag is still true from the call before, and left so it would satisfy the next check by
  // itself.
  passed = false;
  EXPECT_EQ(FlateDecompress(bomb, 1 << 20, &passed), "");
  EXPECT_TRUE(passed);
  // Damaged data is no passed limit.
  passed = false;
  EXPECT_EQ(FlateDecompress(data.substr(1), plain.size(), &passed), "");
  EXPECT_FALSE(passed);
}

TEST(FlateDecodeWithPredictorTest, InflatesThenUndoesThePredictor) {
  // Each row is a tag byte and five data bytes. Tag 02 adds the row above, so the second row
  // becomes 01+01, 02+01 and so on: 02 03 04 05 06. With predictor 1 the tags stay in the output
  // as data.
  const std::string rows = FromHex("02 0102030405 02 0101010101");
  EXPECT_EQ(ToHex(FlateDecodeWithPredictor(Deflate(rows), {12, 1, 8, 5})), "01020304050203040506");
  EXPECT_EQ(FlateDecodeWithPredictor(Deflate(rows), {1, 1, 8, 5}), rows);
  EXPECT_EQ(FlateDecodeWithPredictor(Deflate(rows).substr(1), {12, 1, 8, 5}), "");
}

TEST(FlateCompressTest, DeflatesWhatInflateReadsBack) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += static_cast<char>(i % 251);
  for (const std::string& plain : {std::string(), std::string("x"), text}) {
    std::string packed = FlateCompress(plain);
    // For the empty text the comparison below proves little, since a refused stream also inflates
    // to nothing; this line shows that a stream was written.
    ASSERT_FALSE(packed.empty()) << plain.size();
    EXPECT_EQ(FlateDecompress(packed), plain) << plain.size();
  }
}

}  // namespace
}  // namespace ostrinel
