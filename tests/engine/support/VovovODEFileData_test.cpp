// The bytes of a loaded file: a map of the file or bytes in memory, the file
// offsets the writer's kernel copies use, and the guard that turns reads of a
// file cut short by another program into zeros and a noted fault; and the
// window that reads small pieces of the file in order through pread.
#include "support/VovovODEFileData.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>

#include "support/TempDir.h"
#include "support/VovovODEFileWindow.h"

namespace ostrinel {
namespace {

using testing::TempDir;

// A descriptor opened read-only, closed with the object.
class OpenFile {
 public:
  explicit OpenFile(const std::filesystem::path& path)
      : handle(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (handle >= 0) close(handle);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  const int handle;
};

TEST(FileDataTest, MapsAFileFromAPositionAndTellsFileOffsets) {
  TempDir dir;
  const auto path = dir.Write("a.pdf", "0123456789");
  TVovovODEFileData data;
  {
    OpenFile file(path);
    ASSERT_TRUE(data.MapFile(file.handle, 2));
    EXPECT_GE(data.Handle(), 0);
    EXPECT_NE(data.Handle(), file.handle);
  }
  // The map keeps a descriptor of its own once the loader's is closed.
  EXPECT_EQ(data.View(), "23456789");
  EXPECT_EQ(data.FileOffsetOf(data.View().substr(3)), 5);
  data.RemovePrefix(2);
  EXPECT_EQ(data.View(), "456789");
  EXPECT_EQ(data.FileOffsetOf(data.View()), 4);
  char byte = 0;
  EXPECT_EQ(pread(data.Handle(), &byte, 1, data.FileOffsetOf(data.View())), 1);
  EXPECT_EQ(byte, '4');
  EXPECT_FALSE(data.Faulted());
  data.Clear();
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(data.Handle(), -1);
}

// Released pages are read again on the next touch: the view keeps showing
// the file's bytes.
TEST(FileDataTest, ReleasedPagesReadTheSameBytesAgain) {
  TempDir dir;
  std::string bytes(3 * 65536 + 17, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 % 251);
  const auto path = dir.Write("pages.pdf", bytes);
  TVovovODEFileData mapped;
  {
    OpenFile file(path);
    ASSERT_TRUE(mapped.MapFile(file.handle, 0));
  }
  TVovovODEFileData held;
  held = bytes;
  for (TVovovODEFileData* data : {&mapped, &held}) {
    ASSERT_EQ(data->View(), bytes);
    data->ReleasePages();
    EXPECT_EQ(data->View(), bytes);
    EXPECT_FALSE(data->Faulted());
  }
}

TEST(FileDataTest, RefusesWhatCannotBeMapped) {
  TempDir dir;
  OpenFile empty(dir.Write("empty.pdf", ""));
  OpenFile small(dir.Write("small.pdf", "abc"));
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  TVovovODEFileData data;
  EXPECT_FALSE(data.MapFile(empty.handle, 0));
  EXPECT_FALSE(data.MapFile(small.handle, 3)) << "nothing left after the position";
  EXPECT_FALSE(data.MapFile(pipeEnds[0], 0));
  EXPECT_TRUE(data.empty());
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

TEST(FileDataTest, BytesInMemoryHaveNoFile) {
  TVovovODEFileData data;
  data = std::string("%PDF-1.4 junk");
  data.RemovePrefix(5);
  EXPECT_EQ(data.View(), "1.4 junk");
  EXPECT_EQ(data.Handle(), -1);
  EXPECT_FALSE(data.Faulted());
}

// A few objects far apart release the pages often; many small ones keep the
// usual count. A pass over bytes that lie together releases after as many
// bytes as the items between two releases are counted at.
TEST(FileDataTest, PlansReleasesByTheBytesEachItemBringsIn) {
  constexpr uint64_t kBudget = TVovovODEFileData::kResidentBudget;
  struct Case {
    size_t bytes;
    uint64_t items;
    uint32_t perRelease;
    uint64_t bytesPerRelease;
  } cases[] = {
      {1 << 20, 4, 64, kBudget},       // 256 KiB each
      {8 << 20, 2, 8, kBudget},        // 4 MiB apart: a large folio of 2 MiB each
      {8 << 20, 1024, 2048, kBudget},  // 8 KiB each
      {1 << 20, 1000000, TVovovODEFileData::kItemsPerPageRelease, 4096},  // a byte each
      {1 << 10, 0, TVovovODEFileData::kItemsPerPageRelease, 4096 * 1024},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    TVovovODEFileData data;
    data = std::string(cases[i].bytes, ' ');
    data.PlanPageReleases(cases[i].items);
    EXPECT_EQ(data.ItemsPerRelease(), cases[i].perRelease) << "row " << i;
    EXPECT_EQ(data.BytesPerRelease(), cases[i].bytesPerRelease) << "row " << i;
    data.Clear();
    EXPECT_EQ(data.ItemsPerRelease(), TVovovODEFileData::kItemsPerPageRelease) << "row " << i;
    EXPECT_EQ(data.BytesPerRelease(), kBudget) << "row " << i;
  }
}

// Another program truncates the file while it is mapped: reads of the lost
// pages give zeros instead of ending the program, and the data says so.
TEST(FileDataTest, FileCutShortReadsAsZerosAndFaults) {
  TempDir dir;
  const long page = sysconf(_SC_PAGESIZE);
  const auto path = dir.Write("a.pdf", std::string(static_cast<size_t>(3 * page), 'x'));
  TVovovODEFileData data;
  {
    OpenFile file(path);
    ASSERT_TRUE(data.MapFile(file.handle, 0));
  }
  EXPECT_EQ(data.View()[static_cast<size_t>(2 * page)], 'x');
  ASSERT_EQ(truncate(path.c_str(), 10), 0);
  EXPECT_EQ(data.View()[5], 'x');
  const volatile char* lost = data.data() + 2 * page + 7;
  EXPECT_EQ(*lost, '\0');
  EXPECT_TRUE(data.Faulted());
  TVovovODEFileData other;
  other = std::string("bytes");
  EXPECT_FALSE(other.Faulted());
}

// The window over a file's data gives what the view holds for every range:
// in order or stepping back, across a block's end, past the end of the data,
// from a map with a prefix dropped and from bytes in memory.
TEST(FileWindowTest, GivesWhatTheViewHoldsForEveryRange) {
  constexpr size_t kBlock = TVovovODEFileWindow::kBlockBytes;
  std::string bytes;
  for (size_t i = 0; i < 2 * kBlock + 500; ++i) bytes += static_cast<char>('a' + (i * 7) % 26);
  TempDir dir;
  const auto path = dir.Write("w.pdf", bytes);
  TVovovODEFileData mapped;
  {
    OpenFile file(path);
    ASSERT_TRUE(mapped.MapFile(file.handle, 5));
  }
  TVovovODEFileData memory;
  memory = bytes.substr(5);
  const size_t size = bytes.size() - 5;
  const std::pair<size_t, size_t> ranges[] = {
      {0, 10},
      {100, 228},
      {kBlock - 10, kBlock + 10},
      {3, 8},
      {size - 5, size + 50},
      {size + 1, size + 9},
      {77, 77},
      {kBlock + 3, kBlock + 3000},
  };
  for (const TVovovODEFileData* data : {&mapped, &memory}) {
    TVovovODEFileWindow window(*data);
    TVovovODEFileWindow ahead(*data);
    // Refills of a few bytes, for items far apart.
    TVovovODEFileWindow small(*data, true, 64);
    for (auto [begin, end] : ranges) {
      const std::string_view expected =
          begin < size ? data->View().substr(begin, std::min(end, size) - begin) : "";
      EXPECT_EQ(window.Range(begin, end), expected) << begin << ".." << end;
      EXPECT_EQ(small.Range(begin, end), expected) << "small " << begin << ".." << end;
      // Ahead takes some from the buffer and the jumps from the view.
      EXPECT_EQ(ahead.Ahead(begin, end), expected) << "ahead " << begin << ".." << end;
    }
  }
}

// A file cut short after its window was filled: the refill comes back short,
// and the window gives the view, whose reads of the lost part are guarded.
TEST(FileWindowTest, FileCutShortFallsBackToTheGuardedView) {
  TempDir dir;
  const size_t size = 2 * TVovovODEFileWindow::kBlockBytes;
  const auto path = dir.Write("a.pdf", std::string(size, 'x'));
  TVovovODEFileData data;
  {
    OpenFile file(path);
    ASSERT_TRUE(data.MapFile(file.handle, 0));
  }
  TVovovODEFileWindow window(data);
  EXPECT_EQ(window.Range(0, 4), "xxxx");
  ASSERT_EQ(truncate(path.c_str(), 10), 0);
  EXPECT_EQ(window.Range(size - 4, size), std::string(4, '\0'));
  EXPECT_TRUE(data.Faulted());
}

// A SIGBUS that hits no guarded map still ends the program as it would have.
// The fault ends the program: by SIGBUS itself, or, where a sanitizer
// installed its handler first, by the abort that follows its report.
bool EndedByTheFault(int status) {
  return WIFSIGNALED(status) && (WTERMSIG(status) == SIGBUS || WTERMSIG(status) == SIGABRT);
}

TEST(FileDataDeathTest, FaultOutsideEveryMapStillEndsTheProgram) {
  TempDir dir;
  const long page = sysconf(_SC_PAGESIZE);
  const auto path = dir.Write("b.pdf", std::string(static_cast<size_t>(2 * page), 'x'));
  TVovovODEFileData guarded;
  OpenFile file(path);
  ASSERT_TRUE(guarded.MapFile(file.handle, 0));
  EXPECT_EXIT(
      {
        void* plain =
            mmap(nullptr, static_cast<size_t>(2 * page), PROT_READ, MAP_PRIVATE, file.handle, 0);
        if (plain == MAP_FAILED || ftruncate(open(path.c_str(), O_WRONLY), 0) != 0) _exit(0);
        _exit(static_cast<const volatile char*>(plain)[page]);
      },
      EndedByTheFault, "");
}

}  // namespace
}  // namespace ostrinel
