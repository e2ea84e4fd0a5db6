// The check of a written file before it replaces its target: a file that does
// not pass leaves the target byte for byte as it was, and no file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "document/VovovODEDocument.h"
#include "facade/VovovODE0724.h"
#include "facade/VovovODEVerification.h"
#include "helpers/LoadedPdf.h"
#include "helpers/OnePagePdf.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using ostrinel::test::OnePage;
using ostrinel::test::PdfOfObjects;
using ostrinel::testing::AsciiWide;
using ostrinel::testing::ReadFile;
using ostrinel::testing::TempDir;

std::string SourcePdf() {
  return PdfOfObjects(OnePage("/Metadata 4 0 R", test::kLetterPage,
                              {{4, "stream:/Type /Metadata /Subtype /XML|<x:xmpmeta>p</x:xmpmeta>"},
                               {5, "<< /Author (A) >>"}}),
                      "/Root 1 0 R /Info 5 0 R");
}

size_t FileCount(const std::filesystem::path& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

class VerificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = SourcePdf();
    path_ = dir_.Write("doc.pdf", source_).string();
    ASSERT_EQ(engine_.LoadFromFile(path_), 1);
  }

  TempDir dir_;
  TVovovODE0724 engine_;
  std::string source_;
  std::string path_;
};

TEST_F(VerificationTest, AWrittenFileThatPassesReplacesTheTarget) {
  ASSERT_EQ(engine_.RemoveAllMetadata(), 1);
  TVovovODESaveOptions options;
  options.StampModDate = false;
  options.Verify = true;
  options.AbsentKinds = {"xmp", "info"};
  ASSERT_EQ(engine_.SaveToFile(path_, options), 1);
  TVovovODE0724 again;
  ASSERT_EQ(again.LoadFromFile(path_), 1);
  EXPECT_TRUE(again.ListFindings().empty());
  EXPECT_EQ(again.GetPageCount(), 1);
  EXPECT_EQ(FileCount(dir_.path()), 1u);
}

// A page tree whose /Count claims more pages than it holds is written as it
// stands; the check does not ask the written file for a page the source lacks.
TEST(VerificationCountTest, AnOverstatedPageCountStillPasses) {
  TempDir dir;
  const std::string source = PdfOfObjects(OnePage(
      "", test::kLetterPage, {{2, "<< /Type /Pages /Kids [ 3 0 R ] /Count 9999999999 >>"}}));
  const std::string path = dir.Write("count.pdf", source).string();
  TVovovODE0724 engine;
  ASSERT_EQ(engine.LoadFromFile(path), 1);
  TVovovODESaveOptions options;
  options.Verify = true;
  EXPECT_EQ(engine.SaveToFile(path, options), 1);
}

// Kinds that were not removed are found in the written file: it is refused.
TEST_F(VerificationTest, AKindStillPresentIsRefused) {
  TVovovODESaveOptions options;
  options.Verify = true;
  options.AbsentKinds = {"info"};
  EXPECT_EQ(engine_.SaveToFile(path_, options), 0);
  EXPECT_EQ(ReadFile(path_), source_);
  EXPECT_EQ(FileCount(dir_.path()), 1u);
  options.AbsentKinds = {"no-such-kind"};
  EXPECT_EQ(engine_.SaveToFile(path_, options), 0);
  EXPECT_EQ(ReadFile(path_), source_);
}

// Faults injected into the written file before the check reads it: each one is
// caught and the target keeps every byte.
TEST_F(VerificationTest, ADamagedWrittenFileLeavesTheTargetUntouched) {
  struct Fault {
    const char* what;
    std::string (*damage)(const std::string& written);
  };
  const Fault kFaults[] = {
      {"cut short", [](const std::string& w) { return w.substr(0, w.size() / 3); }},
      {"no pages",
       [](const std::string& w) {
         std::string d = w;
         const size_t at = d.find("/Count 1");
         if (at != std::string::npos) d.replace(at, 8, "/Count 0");
         return d;
       }},
      {"empty", [](const std::string&) { return std::string(); }},
  };
  TPDFDocument& document = *engine_.SelectedDocument();
  for (size_t i = 0; i < std::size(kFaults); ++i) {
    auto check = [&](const std::string& writtenPath) {
      const std::string damaged = kFaults[i].damage(ReadFile(writtenPath));
      std::ofstream(writtenPath, std::ios::binary | std::ios::trunc) << damaged;
      return VerifyWrittenFile(writtenPath, document, {});
    };
    EXPECT_FALSE(document.SaveToFile(AsciiWide(path_), check)) << kFaults[i].what;
    EXPECT_EQ(ReadFile(path_), source_) << kFaults[i].what;
    EXPECT_EQ(FileCount(dir_.path()), 1u) << kFaults[i].what;
  }
  // Undamaged, the same check lets the file through.
  auto check = [&](const std::string& writtenPath) {
    return VerifyWrittenFile(writtenPath, document, {});
  };
  EXPECT_TRUE(document.SaveToFile(AsciiWide(path_), check));
}

}  // namespace
}  // namespace ostrinel
