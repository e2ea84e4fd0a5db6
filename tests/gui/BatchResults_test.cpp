#include "BatchResults.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <vector>

#include "TWaitForm.h"
#include "WindowFixture.h"

namespace ostrinel {
namespace {

using testing::WindowTest;

const std::string kPacket = testing::ProducerPacket("P");

class BatchResultsTest : public WindowTest {
 protected:
  // Each row as "file|status|removed", the file without its folder.
  std::vector<std::string> Rows() {
    const BatchResults& list = Find<BatchResults>("BatchResults");
    std::vector<std::string> rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = list.topLevelItem(i);
      rows.push_back(row->text(0).mid(static_cast<int>(dir_.size()) + 1).toStdString() + "|" +
                     row->text(1).toStdString() + "|" + row->text(2).toStdString());
    }
    return rows;
  }
};

// Several files dropped: a row for each, the list shown; the remove cleans each file
// that opened, with one message at the end.
TEST_F(BatchResultsTest, ADropOfSeveralFilesListsAndRemovesThemAll) {
  const std::string a = AddPdf("a.pdf", kPacket), none = AddPdf("none.pdf", "");
  const std::string bad = AddPdf("bad.pdf", "", 0);
  MessageBox::SetNextAnswer(QMessageBox::Ok);  // bad.pdf's message
  window_->OpenDroppedFiles({a, bad, none});
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"a.pdf|Opened|", "bad.pdf|Can't get metadata information!|",
                                      "none.pdf|Opened|"}));
  QTabWidget& pages = Find<QTabWidget>("PageControl1");
  EXPECT_EQ(pages.currentWidget()->objectName(), "TabResults");
  EXPECT_EQ(pages.tabText(4), "Results");

  MessageBox::ResetAnswers();
  MessageBox::SetNextAnswer(QMessageBox::Ok);
  engine_->calls.clear();
  QTest::mouseClick(&Find<QPushButton>("btnSaveChecked"), Qt::LeftButton);
  EXPECT_EQ(engine_->calls,
            (std::vector<std::string>{"load " + a, "get", "findings", "set ", "save " + a, "release",
                                      "load " + none, "get", "findings",
                                      "set ", "save " + none, "release"}));
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"a.pdf|Clear Metadata Information Finished!|XMP metadata",
                                      "bad.pdf|Can't get metadata information!|",
                                      "none.pdf|Clear Metadata Information Finished!|"}));
  ASSERT_EQ(MessageBox::AnsweredBoxes().size(), 1u);
  EXPECT_EQ(MessageBox::AnsweredBoxes()[0].text, "Clear Metadata Information Finished!");
}

// With "remove everything" ticked, the batch takes every kind from each file, stamps no
// date, and each row names what went.
TEST_F(BatchResultsTest, RemoveEverythingTickedTakesEveryKindFromEachFile) {
  const std::string a = AddPdf("a.pdf", kPacket), b = AddPdf("b.pdf", "");
  engine_->files[a].information = {{"Author", "Me", true}};
  engine_->files[b].findings = {{"piece-info", "page 1", "1 entry"}};
  window_->OpenDroppedFiles({a, b});
  Find<QCheckBox>("cbRemoveAll").setChecked(true);

  MessageBox::SetNextAnswer(QMessageBox::Ok);
  engine_->calls.clear();
  QTest::mouseClick(&Find<QPushButton>("btnSaveChecked"), Qt::LeftButton);
  EXPECT_EQ(std::count(engine_->calls.begin(), engine_->calls.end(), "remove all"), 2);
  EXPECT_FALSE(engine_->last_save.stamp_mod_date);
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "a.pdf|Clear Metadata Information Finished!|XMP metadata, "
                        "document information (Author)",
                        "b.pdf|Clear Metadata Information Finished!|piece-info (1)"}));
  Find<QCheckBox>("cbRemoveAll").setChecked(false);  // the setting outlives the test
}

// The wait window's bar counts the files of a batch, for the open and the remove.
TEST_F(BatchResultsTest, WaitWindowCountsFiles) {
  std::vector<std::string> seen;
  engine_->on_load = [this, &seen] {
    const QProgressBar& bar = *window_->WaitForm().findChild<QProgressBar*>("Animate1");
    seen.push_back(std::to_string(bar.value()) + "/" + std::to_string(bar.maximum()));
  };
  const std::string a = AddPdf("a.pdf", kPacket), b = AddPdf("b.pdf", kPacket);
  window_->OpenDroppedFiles({a, b});
  MessageBox::SetNextAnswer(QMessageBox::Ok);
  QTest::mouseClick(&Find<QPushButton>("btnSaveChecked"), Qt::LeftButton);
  EXPECT_EQ(seen, (std::vector<std::string>{"0/2", "1/2", "0/2", "1/2"})) << "one load per file";
  // one file: the bar is busy again (no maximum)
  window_->OpenDroppedFiles({a});
  EXPECT_TRUE(seen.back().ends_with("/0")) << seen.back();
}

}  // namespace
}  // namespace ostrinel
