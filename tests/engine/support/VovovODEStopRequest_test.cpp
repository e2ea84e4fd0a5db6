// The stop request made when the program is asked to end, and the save it stops: the
// replacement file takes no more bytes, and the target keeps every byte it had.
#include "support/VovovODEStopRequest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "support/VovovODEReplacementFile.h"

namespace ostrinel {
namespace {

using testing::AsciiWide;
using testing::ReadFile;
using testing::TempDir;

namespace fs = std::filesystem;

// The first signal is the one that counts: a second Ctrl-C after a SIGTERM changes
// nothing in the exit status it gives.
TEST(StopRequestTest, KeepsTheFirstSignalUntilCleared) {
  EXPECT_FALSE(StopRequested());
  EXPECT_EQ(StopSignal(), 0);
  RequestStop(SIGTERM);
  RequestStop(SIGINT);
  EXPECT_TRUE(StopRequested());
  EXPECT_EQ(StopSignal(), SIGTERM);
  ClearStopRequest();
  EXPECT_FALSE(StopRequested());
  RequestStop(0);  // a request that names no signal is one all the same
  EXPECT_TRUE(StopRequested());
  EXPECT_EQ(StopSignal(), 0);
  ClearStopRequest();
}

// A save under way when the request comes fails at its next write; the new file goes
// with the object, and the target is as it was.
TEST(StopRequestTest, ASaveUnderWayFailsAndLeavesTheTargetWhole) {
  const TempDir dir;
  const fs::path target = dir.Write("doc.pdf", "original bytes");
  {
    auto file = TVovovODEReplacementFile::Create(AsciiWide(target.string()));
    ASSERT_NE(file, nullptr);
    const std::string first = "%PDF-1.7\n";
    EXPECT_EQ(file->Write(first.data(), static_cast<int64_t>(first.size())),
              static_cast<int64_t>(first.size()));
    RequestStop(SIGINT);
    const std::string rest = "1 0 obj\n<< >>\nendobj\n";
    EXPECT_LT(file->Write(rest.data(), static_cast<int64_t>(rest.size())),
              static_cast<int64_t>(rest.size()));
    EXPECT_TRUE(fs::exists(file->TemporaryPath()));
  }
  ClearStopRequest();
  EXPECT_EQ(ReadFile(target), "original bytes");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << "no new file is left";
}

}  // namespace
}  // namespace ostrinel
