#include "support/VovovODEWideFileStream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::AsciiWide;
using testing::ReadFile;
using testing::TempDir;

using Origin = TVovovODESeekOrigin;
using Stream = TVovovODEWideFileStream;

// Opens name with mode; gives the error text when the constructor raised.
std::string OpenError(const std::u16string& name, std::uint16_t mode) {
  try {
    Stream stream(name, mode);
    return "";
  } catch (const EVovovODEFileCreateError& error) {
    return error.what();
  }
}

class WideFileStreamTest : public ::testing::Test {
 protected:
  TempDir dir_;
  std::u16string Name(const std::string& file) const { return AsciiWide((dir_ / file).string()); }
};

TEST_F(WideFileStreamTest, OpenModes) {
  struct Case {
    std::uint16_t mode;
    bool opens;
    bool can_read;
    bool can_write;
  };
  const Case kCases[] = {
      {0x0000, true, true, false},  // read, no sharing value
      {0x0020, true, true, false},  // read, others may read: how the engine loads
      {0x0010, true, true, false},  // every sharing value up to 0x40 is accepted
      {0x0030, true, true, false},
      {0x0040, true, true, false},
      {0x0001, true, false, true},    // write only
      {0x0022, true, true, true},     // read and write
      {0x000C, true, true, false},    // bits 2-3 play no part
      {0x0120, true, true, false},    // nor do bits 8-15
      {0x0003, false, false, false},  // access value 3 is invalid
      {0x0023, false, false, false},
      {0x0050, false, false, false},  // sharing above 0x40 is invalid
      {0x00F2, false, false, false},
  };
  const auto path = dir_.Write("in.bin", "abc");
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    if (!c.opens) {
      EXPECT_EQ(OpenError(Name("in.bin"), c.mode), "Error") << "case " << i;
      continue;
    }
    Stream stream(Name("in.bin"), c.mode);
    char byte = 0;
    EXPECT_EQ(stream.Read(&byte, 1), c.can_read ? 1 : 0) << "case " << i;
    EXPECT_EQ(stream.Write("x", 1), c.can_write ? 1 : 0) << "case " << i;
  }
  EXPECT_EQ(ReadFile(path).size(), 3u);
}

TEST_F(WideFileStreamTest, OpenFailuresRaiseError) {
  std::filesystem::create_directory(dir_ / "folder");
  using namespace std::string_literals;
  struct Case {
    std::u16string name;
    std::uint16_t mode;
  };
  const Case kCases[] = {
      {Name("missing.pdf"), 0x20},  // no such file
      {Name("missing.pdf"), 0x02},
      {Name("no-dir/new.pdf"), Stream::kModeCreate},  // folder missing
      {Name("folder"), 0x20},                         // a directory is no file
      {Name("folder"), Stream::kModeCreate},
      {u"", 0x20},
      {Name("in.bin") + u"\0tail"s, 0x20},  // a NUL would cut the name short
      {Name("cut") + u"\0.pdf"s, Stream::kModeCreate},
  };
  dir_.Write("in.bin", "abc");
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(OpenError(kCases[i].name, kCases[i].mode), "Error") << "case " << i;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "cut"));
}

TEST_F(WideFileStreamTest, CreateReplacesAndWrites) {
  const auto path = dir_.Write("out.pdf", "old contents that must go");
  {
    Stream stream(Name("out.pdf"), Stream::kModeCreate);
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Write("%PDF-1.4\n", 9), 9);
    EXPECT_EQ(stream.Seek(0, Origin::Beginning), 0);
    char buffer[16] = {};
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 9);  // create mode also reads
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0);  // at the end
  }
  EXPECT_EQ(ReadFile(path), "%PDF-1.4\n");
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            static_cast<std::filesystem::perms>(0644 & ~mask));
}

TEST_F(WideFileStreamTest, NonAsciiNamesReachTheFileSystemAsUtf8) {
  // "é-😀.pdf" with the emoji as a surrogate pair
  const std::u16string name = Name("") + u"\u00E9-\U0001F600.pdf";
  { Stream stream(name, Stream::kModeCreate); }
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "\xC3\xA9-\xF0\x9F\x98\x80.pdf"));
}

TEST_F(WideFileStreamTest, OffsetsBeyondFourGigabytes) {
  const std::int64_t kFar = (std::int64_t{5} << 30) + 7;
  Stream stream(Name("sparse.bin"), Stream::kModeCreate);
  ASSERT_EQ(stream.Seek(kFar, Origin::Beginning), kFar);
  ASSERT_EQ(stream.Write("z", 1), 1);
  EXPECT_EQ(stream.Size(), kFar + 1);
  EXPECT_EQ(stream.Position(), kFar + 1);
  EXPECT_EQ(stream.Seek(-2, Origin::Current), kFar - 1);
  char buffer[2] = {'?', '?'};
  EXPECT_EQ(stream.Read(buffer, 2), 2);
  EXPECT_EQ(std::string(buffer, 2), std::string("\0z", 2));
  EXPECT_EQ(stream.Seek(-1, Origin::Beginning), -1);
}

}  // namespace
}  // namespace ostrinel
