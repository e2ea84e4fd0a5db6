/*
 * Checks the in-memory stream through one shared position that reads, writes and seeks all move.
 * The first test reads a fixed ten-byte text from positions reached by accepted and refused seeks.
 * The second builds its contents by writing, then takes them out, so each step there depends on
 * the position the step before it left.
 */
#include "support/VovovODEStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace ostrinel {
namespace {

using Origin = TVovovODESeekOrigin;

std::string ReadString(TVovovODEStream& stream, std::int64_t count) {
  std::string buffer(static_cast<size_t>(count), '\0');
  // Cuts the buffer to the count Read returned, so a short read shows up as a shorter string;
  // count itself must not be negative.
  buffer.resize(static_cast<size_t>(stream.Read(buffer.data(), count)));
  return buffer;
}

TEST(MemoryStreamTest, ReadsSeeksAndReportsSize) {
  TVovovODEMemoryStream stream("0123456789");
  EXPECT_EQ(stream.Size(), 10);
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_EQ(ReadString(stream, 4), "0123");
  EXPECT_EQ(stream.Size(), 10);
  EXPECT_EQ(stream.Position(), 4);  // Size seeks back

  struct Case {
    std::int64_t offset;
    Origin origin;
    std::int64_t result;    // -1: refused
    std::string following;  // what a read of 3 bytes then gives
  };
  const Case kCases[] = {
      {2, Origin::Beginning, 2, "234"},
      {6, Origin::Current, 6, "678"},
      {-2, Origin::End, 8, "89"},
      {0, Origin::End, 10, ""},
      {5, Origin::End, 15, ""},            // beyond the end: reads give nothing
      {-1, Origin::Beginning, -1, "012"},  // refused: position stays (set to 0 first)
      {-11, Origin::End, -1, "012"},
      {std::numeric_limits<std::int64_t>::max(), Origin::End, -1, "012"},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    // Rewinds before each row, so Current offsets count from 0 and a refused seek is seen to leave
    // the position there.
    ASSERT_EQ(stream.Seek(0, Origin::Beginning), 0);
    EXPECT_EQ(stream.Seek(kCases[i].offset, kCases[i].origin), kCases[i].result) << "case " << i;
    EXPECT_EQ(ReadString(stream, 3), kCases[i].following) << "case " << i;
  }
  EXPECT_EQ(stream.Read(nullptr, 0), 0);
  EXPECT_EQ(stream.Read(nullptr, -5), 0);
}

TEST(MemoryStreamTest, WritesOverwriteGrowAndFillGaps) {
  TVovovODEMemoryStream stream;
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Write("abcdef", 6), 6);
  EXPECT_EQ(stream.Seek(2, Origin::Beginning), 2);
  EXPECT_EQ(stream.Write("XY", 2), 2);
  // Two past the size of 6 gives 8, so the next write must fill bytes 6 and 7 with NUL.
  EXPECT_EQ(stream.Seek(2, Origin::End), 8);
  EXPECT_EQ(stream.Write("Z", 1), 1);
  EXPECT_EQ(stream.Write("", 0), 0);
  // The explicit length 9 keeps the NULs, where a plain literal would end at the first.
  EXPECT_EQ(stream.Data(), std::string("abXYef\0\0Z", 9));
  EXPECT_EQ(stream.Position(), 9);

  EXPECT_EQ(stream.TakeData(), std::string("abXYef\0\0Z", 9));
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Position(), 0);
}

}  // namespace
}  // namespace ostrinel
