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
  MessageBox::SetNextAnswer(QMessageBox::Ok);  // one message at the end, for bad.pdf
  window_->OpenDroppedFiles({a, bad, none});
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "a.pdf|Opened|",
                        "bad.pdf|Could not be read: Can't get metadata information!|",
                        "none.pdf|Opened|"}));
  ASSERT_EQ(MessageBox::AnsweredBoxes().size(), 1u);
  EXPECT_EQ(MessageBox::AnsweredBoxes()[0].text,
            "2 opened, 1 could not be read: bad.pdf (Can't get metadata information!).");
  QTabWidget& pages = Find<QTabWidget>("PageControl1");
  EXPECT_EQ(pages.currentWidget()->objectName(), "TabResults");
  EXPECT_EQ(pages.tabText(4), "Results (3)");

  MessageBox::ResetAnswers();
  MessageBox::SetNextAnswer(QMessageBox::Ok);
  engine_->calls.clear();
  QTest::mouseClick(&Find<QPushButton>("btnSaveChecked"), Qt::LeftButton);
  EXPECT_EQ(engine_->calls,
            (std::vector<std::string>{"load " + a, "get", "findings", "set ", "save " + a,
                                      "release", "load " + none, "get", "findings", "set ",
                                      "save " + none, "release", "load " + none, "get",
                                      "information", "findings", "release"}))
      << "the file shown is read again";
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "a.pdf|Cleaned|XMP metadata",
                        "bad.pdf|Could not be read: Can't get metadata information!|",
                        "none.pdf|Cleaned|"}));
  ASSERT_EQ(MessageBox::AnsweredBoxes().size(), 1u);
  EXPECT_EQ(MessageBox::AnsweredBoxes()[0].text,
            "2 cleaned, 1 could not be read: bad.pdf (Can't get metadata information!).");

  // A second remove does not clean the same files again.
  MessageBox::SetNextAnswer(QMessageBox::Ok);
  engine_->calls.clear();
  QTest::mouseClick(&Find<QPushButton>("btnSaveChecked"), Qt::LeftButton);
  EXPECT_TRUE(engine_->calls.empty());
  ASSERT_EQ(MessageBox::AnsweredBoxes().size(), 2u);
  EXPECT_TRUE(MessageBox::AnsweredBoxes()[1].text.startsWith("There is nothing left to remove"));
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
                        "a.pdf|Cleaned|XMP metadata, document information (Author)",
                        "b.pdf|Cleaned|piece-info (1)"}));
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
  ASSERT_EQ(seen.size(), 5u) << "one load per file, then the one shown read again";
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 4),
            (std::vector<std::string>{"0/2", "1/2", "0/2", "1/2"}));
  EXPECT_TRUE(seen.back().ends_with("/0")) << "the file read again alone: " << seen.back();
  // one file: the bar is busy again (no maximum)
  window_->OpenDroppedFiles({a});
  EXPECT_TRUE(seen.back().ends_with("/0")) << seen.back();
}

}  // namespace
}  // namespace ostrinel
