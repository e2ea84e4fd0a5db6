// `ostrinel show` and `ostrinel remove`, run as a user runs them, on a file
// whose streams are far larger than the memory they may take: a page's
// image of 256 MiB and an unreferenced stream of 256 MiB, unfiltered, made
// as holes of the file so that it costs no disk. The peak resident memory
// that /usr/bin/time reports stays far below one stream's size; pdfinfo and
// qpdf judge what a remove writes (from its table and dictionaries: a
// --check would read the whole image, which the engine's tests judge on
// smaller data).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "helpers/TinyPdf.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::RunTool;
using testing::TempDir;

constexpr int64_t kStreamBytes = int64_t{256} << 20;
// Far below the one stream a copy would hold, far above what the program
// takes for a small file, sanitizers included.
constexpr int64_t kMaxResidentKiB = 128 * 1024;

// A PDF written straight to a file, whose large streams are holes.
class HoleFile {
 public:
  explicit HoleFile(const std::filesystem::path& path)
      : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
    Put("%PDF-1.7\n");
  }
  ~HoleFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  HoleFile(const HoleFile&) = delete;
  HoleFile& operator=(const HoleFile&) = delete;

  void Object(int number, const std::string& body) {
    offsets_[number] = size_;
    Put(std::to_string(number) + " 0 obj\n" + body + "\nendobj\n");
  }
  // A stream of kStreamBytes zero bytes the file does not store.
  void HoleStream(int number, const std::string& entries) {
    offsets_[number] = size_;
    Put(std::to_string(number) + " 0 obj\n<< " + entries + " /Length " +
        std::to_string(kStreamBytes) + " >>\nstream\n");
    size_ += kStreamBytes;
    ok_ = ok_ && ::lseek(fd_, static_cast<off_t>(size_), SEEK_SET) == size_;
    Put("\nendstream\nendobj\n");
  }
  // The classic table and trailer; true when every write went through.
  bool Finish() {
    const int64_t table = size_;
    const int highest = offsets_.rbegin()->first;
    std::string text = "xref\n0 " + std::to_string(highest + 1) + "\n" +
                       test::TableEntry(0, 65535, 'f');
    for (int n = 1; n <= highest; ++n) text += test::TableEntry(offsets_.at(n), 0, 'n');
    Put(text + "trailer\n<< /Size " + std::to_string(highest + 1) +
        " /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
    return ok_;
  }

 private:
  void Put(const std::string& text) {
    ok_ = ok_ && fd_ >= 0 &&
          ::write(fd_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    size_ += static_cast<int64_t>(text.size());
  }

  int fd_;
  int64_t size_ = 0;
  bool ok_ = true;
  std::map<int, int64_t> offsets_;
};

// One page drawing image 4; stream 5 is referred to by nothing; the packet
// 6 gives remove its work.
bool WriteLargeStreamFile(const std::filesystem::path& path) {
  HoleFile file(path);
  file.Object(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R >>");
  file.Object(2, "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>");
  file.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 612 792 ] "
                 "/Resources << /XObject << /Im1 4 0 R >> >> >>");
  file.HoleStream(4, "/Type /XObject /Subtype /Image /Width 8192 /Height 8192 "
                     "/ColorSpace /DeviceCMYK /BitsPerComponent 8");
  file.HoleStream(5, "/Type /XObject /Subtype /Form /BBox [ 0 0 1 1 ]");
  file.Object(6, "<< /Type /Metadata /Subtype /XML /Length 46 >>\nstream\n"
                 "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"></x:xmpmeta>\nendstream");
  return file.Finish();
}

struct CommandCase {
  const char* name;
  std::vector<std::string> arguments;  // before the file; "OUT" is the output
  const char* shown;                   // a line show prints, or empty
};

class CliLargeStreamsTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CliLargeStreamsTest, PeakMemoryStaysFarBelowOneStream) {
  if (!std::filesystem::exists("/usr/bin/time")) GTEST_SKIP() << "/usr/bin/time is missing";
  if (!testing::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  TempDir dir;
  const auto input = dir / "large.pdf";
  ASSERT_TRUE(WriteLargeStreamFile(input));
  const auto output = dir / "out.pdf";
  const auto memory = dir / "memory";
  std::vector<std::string> argv = {"/usr/bin/time", "-f", "%M", "-o", memory.string(),
                                   OSTRINEL_CLI_PROGRAM};
  for (const std::string& argument : GetParam().arguments) {
    argv.push_back(argument == "OUT" ? output.string() : argument);
  }
  argv.push_back(input.string());
  const auto run = RunTool(argv);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_LT(std::stoll(testing::ReadFile(memory)), kMaxResidentKiB);
  if (*GetParam().shown != '\0') {
    EXPECT_NE(run.out.find(GetParam().shown), std::string::npos) << run.out;
  }
  if (!std::filesystem::exists(output)) return;
  EXPECT_EQ(testing::PageCount(output.string()), "1");
  const auto image = RunTool({"qpdf", "--show-object=4", output.string()});
  EXPECT_NE(image.out.find("/Length " + std::to_string(kStreamBytes)), std::string::npos)
      << image.out;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliLargeStreamsTest,
    ::testing::Values(
        CommandCase{"Show", {"show"}, "object 5 0  stream, 268435456 bytes"},
        CommandCase{"Remove", {"remove", "-o", "OUT"}, ""},
        CommandCase{"RemoveAll", {"remove", "--all", "-o", "OUT"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrinel
