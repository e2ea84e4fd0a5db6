// The window's full-view file: private, in a run folder of the window's own below the
// cache folder, holding the packet shown and gone once the window moves on or closes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TfmMain.h"
#include "WindowFixture.h"
#include "support/ReadFile.h"

namespace ostrinel {
namespace {

namespace fs = std::filesystem;
using testing::ProducerPacket;
using testing::WindowTest;

using TfmMainFullViewTest = WindowTest;

// The files below folder.
std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code missing;
  for (const auto& entry : fs::recursive_directory_iterator(folder, missing)) {
    if (!entry.is_directory()) found.push_back(entry.path().string());
  }
  return found;
}

int ModeOf(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

TEST_F(TfmMainFullViewTest, HoldsOnlyThePacketShownAndGoesWhenTheWindowCloses) {
  const std::string cache = dir_ + "/cache";
  window_->OpenDroppedFiles({AddPdf("a.pdf", ProducerPacket("Prod A"))});
  std::vector<std::string> files = FilesBelow(cache);
  ASSERT_EQ(files.size(), 1u);
  const std::string file = files[0];
  EXPECT_EQ(fs::path(file).filename(), "tempmeta.xml");
  EXPECT_EQ(ModeOf(file), 0600);
  EXPECT_EQ(ModeOf(fs::path(file).parent_path().string()), 0700) << "its run folder";
  EXPECT_EQ(ModeOf(cache), 0700);
  EXPECT_NE(testing::ReadFile(file).find("Prod A"), std::string::npos);

  window_->OpenDroppedFiles({AddPdf("b.pdf", ProducerPacket("Prod B"))});
  EXPECT_EQ(FilesBelow(cache), std::vector<std::string>{file});
  EXPECT_EQ(testing::ReadFile(file).find("Prod A"), std::string::npos);

  // A file that does not load shows no packet: the last one's file goes.
  MessageBox::SetNextAnswer(QMessageBox::Ok);  // "Can't get metadata information!"
  window_->OpenDroppedFiles({AddPdf("bad.pdf", ProducerPacket("Bad"), 0)});
  EXPECT_EQ(FilesBelow(cache), std::vector<std::string>{});

  window_->OpenDroppedFiles({AddPdf("c.pdf", ProducerPacket("Prod C"))});
  EXPECT_EQ(FilesBelow(cache).size(), 1u);
  window_->close();
  EXPECT_EQ(FilesBelow(cache), std::vector<std::string>{});
}

// A cache folder that others may use is refused by name, and nothing is written there.
TEST_F(TfmMainFullViewTest, ACacheFolderOpenToOthersIsRefused) {
  const std::string cache = dir_ + "/cache";
  fs::create_directory(cache);
  fs::permissions(cache, fs::perms::all);
  MessageBox::SetNextAnswer(QMessageBox::Ok);
  const std::string a = AddPdf("a.pdf", ProducerPacket("Prod A"));
  window_->OpenDroppedFiles({a});
  ASSERT_FALSE(MessageBox::AnsweredBoxes().empty());
  EXPECT_EQ(MessageBox::AnsweredBoxes().back().text.toStdString(),
            "cannot use " + cache + ": other users may use it (mode 0777)\n\nFile: " + a);
  EXPECT_TRUE(fs::is_empty(cache));
}

}  // namespace
}  // namespace ostrinel
