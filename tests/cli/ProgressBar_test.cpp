#include "ProgressBar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

namespace ostrinel {
namespace {

using std::chrono::milliseconds;

TEST(ProgressBarTest, FormatsBytesAndDurations) {
  EXPECT_EQ(FormatBytes(0), "0 B");
  EXPECT_EQ(FormatBytes(1023), "1023 B");
  EXPECT_EQ(FormatBytes(1536), "1.5 KiB");
  EXPECT_EQ(FormatBytes(5.5 * 1024 * 1024 * 1024), "5.5 GiB");
  EXPECT_EQ(FormatDuration(0), "0:00");
  EXPECT_EQ(FormatDuration(61.4), "1:01");
  EXPECT_EQ(FormatDuration(3 * 3600 + 5), "3:00:05");
}

// A clock the test moves by hand.
struct FakeClock {
  std::chrono::steady_clock::time_point now{};
  ProgressBar::Clock Get() {
    return [this] { return now; };
  }
};

TEST(ProgressBarTest, ShowsFilesBytesRateAndTimeLeft) {
  FakeClock clock;
  std::ostringstream err;
  ProgressBar bar(err, 4, 4096, clock.Get());
  EXPECT_EQ(bar.Line(), "[....................] 0/4 files, 0 B of 4.0 KiB");
  clock.now += milliseconds(2000);
  bar.FileDone(1024);
  // a quarter of the bytes in 2 s: 6 s left
  EXPECT_EQ(bar.Line(),
            "[#####...............] 1/4 files, 1.0 KiB of 4.0 KiB, 0.5 files/s, 512 B/s, "
            "0:06 left");
  EXPECT_EQ(err.str(), "\r\x1b[K" + bar.Line());
  bar.Clear();
  EXPECT_EQ(err.str(), "\r\x1b[K" + bar.Line() + "\r\x1b[K");
}

// A fast batch is not redrawn for every file; the last file always is.
TEST(ProgressBarTest, RedrawsAtMostTenTimesASecondAndAtTheEnd) {
  FakeClock clock;
  std::ostringstream err;
  ProgressBar bar(err, 3, 0, clock.Get());
  bar.FileDone(0);
  EXPECT_EQ(err.str(), "");
  clock.now += milliseconds(150);
  bar.FileDone(0);
  EXPECT_NE(err.str().find("2/3 files"), std::string::npos);
  bar.FileDone(0);
  EXPECT_NE(err.str().find("3/3 files"), std::string::npos);
}

}  // namespace
}  // namespace ostrinel
