// The workflow over the real engine, through its adapter: open and remove on
// real files.
#include "EngineAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MetadataWorkflow.h"
#include "app/RecordingView.h"
#include "helpers/OnePagePdf.h"
#include "helpers/TinyPdf.h"
#include "support/Corpus.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::ReadFile;
using testing::TempDir;

using testing::RecordingView;

std::filesystem::path SourceDir() {
  return std::filesystem::path(OSTRINEL_TEST_DATA_DIR).parent_path().parent_path();
}

// A one-page file with a packet, whose trailer names an Encrypt dictionary of
// a handler the engine does not know.
std::string UnknownEncryption() {
  ostrinel::test::TinyPdf pdf;
  ostrinel::test::AddOnePage(pdf, "/Metadata 4 0 R");
  pdf.Stream(4, "/Type /Metadata /Subtype /XML", "<x:xmpmeta/>");
  pdf.Object(5, "<< /Filter /Unknown >>");
  return pdf.Finish(pdf.Table("/Root 1 0 R /Encrypt 5 0 R"));
}

struct Case {
  std::string source;   // a file under the source tree or the corpus, or "" for the bytes
  std::string title;    // the dc:title row after the open
  std::string message;  // what the remove shows
  bool written;         // the file changed
};

class EngineAdapterTest : public ::testing::Test {
 protected:
  EngineAdapterTest()
      : view_((dir_ / "cache").string()), workflow_(std::make_unique<EngineAdapter>(), view_) {}

  TempDir dir_;
  RecordingView view_;
  MetadataWorkflow workflow_;
};

TEST_F(EngineAdapterTest, OpenThenRemove) {
  const std::string corpus = ostrinel::testing::CorpusDir();
  if (!std::filesystem::exists(corpus + "/qpdf__V4-aes.pdf")) {
    GTEST_SKIP() << "no qpdf__V4-aes.pdf in the corpus at " << corpus;
  }
  const Case kCases[] = {
      {(SourceDir() / "samples" / "sample.pdf").string(), "Ostrinel sample",
       std::string(kClearFinishedMessage), true},
      // AES-encrypted with the empty user password: read and emptied decrypted.
      {corpus + "/qpdf__V4-aes.pdf", "", std::string(kClearFinishedMessage), true},
      // An encryption the engine cannot handle: the packet cannot be emptied.
      {"", "", std::string(kClearErrorMessage), false},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    const std::string original = c.source.empty() ? UnknownEncryption() : ReadFile(c.source);
    const std::string path = dir_.Write("file" + std::to_string(i) + ".pdf", original).string();
    workflow_.OpenFiles({path});
    ASSERT_EQ(view_.rows.size(), 13u) << "row " << i;
    EXPECT_EQ(view_.rows[10].ItemValue, c.title) << "row " << i;
    const bool hadPacket = workflow_.ReadXmpText(path) != "";

    view_.log.clear();
    workflow_.RemoveMetadata();
    EXPECT_EQ(view_.log, (std::vector<std::string>{"wait", "message " + c.message, "close"}))
        << "row " << i;
    EXPECT_EQ(ReadFile(path) != original, c.written) << "row " << i;
    if (c.written) {
      EXPECT_TRUE(hadPacket) << "row " << i;
      EXPECT_EQ(workflow_.ReadXmpText(path), "") << "row " << i;
    }
  }
}

// A file that cannot be opened is named with the reason: the system's error, or what
// the engine found the bytes to be.
TEST_F(EngineAdapterTest, AFileThatCannotBeOpenedSaysWhy) {
  std::filesystem::create_directory(dir_ / "folder.pdf");
  dir_.Write("text.pdf", "Dear reader,\nthis is a letter, not a PDF file.\n");
  dir_.Write("broken.pdf", "%PDF-1.7\n1 0 obj\n<< /Type /Cat");
  const struct {
    const char* name;
    const char* reason;
  } kCases[] = {
      {"missing.pdf", "No such file or directory"},
      {"folder.pdf", "Is a directory"},
      {"text.pdf", "not a PDF file"},
      {"broken.pdf", "damaged beyond repair"},
  };
  for (const auto& c : kCases) {
    const std::string path = (dir_ / c.name).string();
    view_.log.clear();
    workflow_.OpenFiles({path});
    const std::string expected =
        "message " + std::string(kCantGetMetadataMessage) + " " + path + ": " + c.reason;
    EXPECT_NE(std::find(view_.log.begin(), view_.log.end(), expected), view_.log.end())
        << c.name << ": " << ::testing::PrintToString(view_.log);
  }
}

}  // namespace
}  // namespace ostrinel
