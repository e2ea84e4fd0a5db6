// Copies of a range of one file to another: by the kernel, through the
// bounded buffer when the kernel refuses, holes kept as holes when the
// target is being written from its start, and short copies told.
#include "support/VovovODERangeCopy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::TempDir;

constexpr int64_t kMiB = int64_t{1} << 20;

// Bytes that differ from place to place, so that a shifted copy shows.
std::string Pattern(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return bytes;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A descriptor closed with the object.
class Handle {
 public:
  Handle(const std::filesystem::path& path, int flags) : fd(::open(path.c_str(), flags, 0600)) {}
  ~Handle() {
    if (fd >= 0) ::close(fd);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  const int fd;
};

struct RangeCase {
  const char* name;
  int64_t offset;
  int64_t count;
  bool buffered;    // CopyFileRangeBuffered instead of CopyFileRange
  int targetFlags;  // O_APPEND makes the kernel refuse the copy
};

class RangeCopyTest : public ::testing::TestWithParam<RangeCase> {};

// The target already holds a prefix: the copy goes to its position, after
// it, and the source's position is not moved.
TEST_P(RangeCopyTest, CopiesTheRangeByteForByte) {
  const RangeCase& c = GetParam();
  TempDir dir;
  const std::string source = Pattern(static_cast<size_t>(3 * kMiB + 12345), 7);
  const auto from = dir.Write("from", source);
  const auto to = dir.Write("to", "prefix");
  Handle in(from, O_RDONLY);
  Handle out(to, O_WRONLY | c.targetFlags);
  ASSERT_GE(in.fd, 0);
  ASSERT_GE(out.fd, 0);
  ASSERT_EQ(::lseek(out.fd, 0, SEEK_END), 6);
  const int64_t copied = c.buffered ? CopyFileRangeBuffered(in.fd, c.offset, out.fd, c.count)
                                    : CopyFileRange(in.fd, c.offset, out.fd, c.count);
  const int64_t expected =
      std::min<int64_t>(c.count, static_cast<int64_t>(source.size()) - c.offset);
  EXPECT_EQ(copied, expected);
  EXPECT_EQ(::lseek(in.fd, 0, SEEK_CUR), 0);
  EXPECT_EQ(ReadAll(to), "prefix" + source.substr(static_cast<size_t>(c.offset),
                                                  static_cast<size_t>(expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, RangeCopyTest,
    ::testing::Values(RangeCase{"Kernel", 1000, 2 * kMiB + 17, false, 0},
                      RangeCase{"KernelPastTheEnd", 3 * kMiB, kMiB, false, 0},
                      RangeCase{"KernelRefused", 1000, 2 * kMiB + 17, false, O_APPEND},
                      RangeCase{"Buffered", 0, 3 * kMiB + 12345, true, 0},
                      RangeCase{"BufferedPastTheEnd", 5, 4 * kMiB, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A file of data, a hole of holeBytes and data again.
std::filesystem::path WriteWithHole(const TempDir& dir, const std::string& name,
                                    const std::string& data, int64_t holeBytes) {
  const auto path = dir.Write(name, data);
  Handle file(path, O_WRONLY);
  EXPECT_EQ(::lseek(file.fd, holeBytes, SEEK_END), static_cast<off_t>(data.size() + holeBytes));
  EXPECT_EQ(::write(file.fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
  return path;
}

int64_t AllocatedBytes(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  return int64_t{status.st_blocks} * 512;
}

// The hole of the source reads as zeros in the copy and takes no room on
// the disk, as after cp; the range may end inside the hole, and the copy
// is then as long as asked.
TEST(RangeCopyHoleTest, KeepsHolesOfTheSourceAsHoles) {
  TempDir dir;
  const int64_t hole = 8 * kMiB;
  const std::string data = Pattern(8192, 3);
  const auto from = WriteWithHole(dir, "sparse", data, hole);
  if (AllocatedBytes(from) >= hole) GTEST_SKIP() << "the temporary folder keeps no holes";
  for (const int64_t count : {hole + 2 * 8192, hole}) {
    const auto to = dir / ("copy" + std::to_string(count));
    Handle in(from, O_RDONLY);
    Handle out(to, O_WRONLY | O_CREAT | O_EXCL);
    ASSERT_EQ(CopyFileRange(in.fd, 0, out.fd, count), count);
    EXPECT_EQ(::lseek(out.fd, 0, SEEK_CUR), count);
    const std::string copy = ReadAll(to);
    ASSERT_EQ(static_cast<int64_t>(copy.size()), count);
    EXPECT_EQ(copy.substr(0, data.size()), data);
    EXPECT_GE(copy.find_first_not_of('\0', data.size()), static_cast<size_t>(hole));
    if (count > hole) {
      EXPECT_EQ(copy.substr(data.size() + static_cast<size_t>(hole)), data);
    }
    EXPECT_LT(AllocatedBytes(to), kMiB);
  }
}

// A target with bytes past its position would show them where the hole
// is skipped: zeros are written there instead.
TEST(RangeCopyHoleTest, WritesZerosOverBytesThatFollowThePosition) {
  TempDir dir;
  const std::string data = Pattern(4096, 5);
  const auto from = WriteWithHole(dir, "sparse", data, kMiB);
  const auto to = dir.Write("old", std::string(static_cast<size_t>(2 * kMiB), 'x'));
  Handle in(from, O_RDONLY);
  Handle out(to, O_WRONLY);
  ASSERT_EQ(CopyFileRange(in.fd, 0, out.fd, kMiB + 4096), kMiB + 4096);
  const std::string copy = ReadAll(to);
  EXPECT_EQ(copy.substr(0, 4096), data);
  EXPECT_EQ(copy.find_first_not_of('\0', 4096), static_cast<size_t>(kMiB + 4096));
}

}  // namespace
}  // namespace ostrinel
