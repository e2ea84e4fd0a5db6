// The window's opens and removes as a user meets them: folders and several files make
// a batch listed file by file, the messages count what happened and come after the
// wait window, a signed file is cleaned only when the user agrees, the pages count
// what a file holds, and the keys and the help window.
#include "TfmMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <vector>

#include "BatchResults.h"
#include "HelpWindow.h"
#include "QtPrinters.h"
#include "WindowFixture.h"

namespace ostrinel {
namespace {

using testing::AnswerModalDialog;
using testing::ProducerPacket;

QUrl FileUrl(const std::string& path) {
  return QUrl::fromLocalFile(QString::fromStdString(path));
}

const MetadataFinding kSignature = {"signature", "field Approval, page 1", "Alice Signer"};

class TfmMainActionsTest : public testing::WindowTest {
 protected:
  BatchResults& Results() { return Find<BatchResults>("BatchResults"); }

  // Each row's file below the test's folder, and its status.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int i = 0; i < Results().topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = Results().topLevelItem(i);
      rows.push_back(row->text(0).mid(static_cast<int>(dir_.size()) + 1).toStdString() + "|" +
                     row->text(1).toStdString());
    }
    return rows;
  }

  void ClickRemove() { QTest::mouseClick(&Find<QPushButton>("btnSaveChecked"), Qt::LeftButton); }

  bool Saved(const std::string& file) {
    return std::find(engine_->calls.begin(), engine_->calls.end(), "save " + file) !=
           engine_->calls.end();
  }
};

// A folder stands for every PDF below it in name order, as -r walks; several files
// dropped are each a row. Each row names its file whole in its tooltip.
TEST_F(TfmMainActionsTest, DropOfAFolderOrOfSeveralFilesListsEachPdf) {
  std::filesystem::create_directories(dir_ + "/sub/inner");
  for (const char* name : {"sub/b.pdf", "sub/A.PDF", "sub/inner/c.pdf", "sub/notes.txt",
                           "x.pdf", "y.pdf"}) {
    AddPdf(name, ProducerPacket(name));
  }
  const struct {
    const char* what;
    QList<QUrl> urls;
    std::vector<std::string> rows;
  } cases[] = {
      {"folder", {FileUrl(dir_ + "/sub")},
       {"sub/A.PDF|Opened", "sub/b.pdf|Opened", "sub/inner/c.pdf|Opened"}},
      {"files", {FileUrl(dir_ + "/x.pdf"), FileUrl(dir_ + "/y.pdf")},
       {"x.pdf|Opened", "y.pdf|Opened"}},
  };
  for (const auto& c : cases) {
    Drop(c.urls);
    EXPECT_EQ(Rows(), c.rows) << c.what;
    EXPECT_EQ(Find<QTabWidget>("PageControl1").tabText(4),
              QString("Results (%1)").arg(c.rows.size()))
        << c.what;
    ASSERT_GT(Results().topLevelItemCount(), 0) << c.what;
    EXPECT_EQ(Results().topLevelItem(0)->toolTip(0), Results().topLevelItem(0)->text(0));
  }
  EXPECT_EQ(Results().textElideMode(), Qt::ElideMiddle) << "the file's own name stays";
}

// Selecting a row shows that file; the box always names the file the pages show.
TEST_F(TfmMainActionsTest, SelectingARowShowsThatFile) {
  const std::string a = AddPdf("a.pdf", ProducerPacket("Prod A"));
  const std::string b = AddPdf("b.pdf", ProducerPacket("Prod B"));
  window_->OpenDroppedFiles({a, b});
  EXPECT_EQ(Producer(), "Prod B");
  Results().setCurrentItem(Results().topLevelItem(0));
  EXPECT_EQ(Producer(), "Prod A");
  EXPECT_EQ(Find<QLineEdit>("edName").text().toStdString(), a);
  EXPECT_EQ(window_->Workflow().CurrentFileName(), a);
  EXPECT_EQ(Results().topLevelItemCount(), 2) << "the batch stays";
}

// One message at the end of the open and of the remove counts each outcome, after
// the wait window has gone; no file stops the batch.
TEST_F(TfmMainActionsTest, FinalMessagesCountEachOutcome) {
  const std::string packet = ProducerPacket("P");
  std::vector<std::string> files = {AddPdf("a.pdf", packet), AddPdf("bad.pdf", "", 0),
                                    AddPdf("c.pdf", packet), AddPdf("d.pdf", packet),
                                    AddPdf("e.pdf", packet), AddPdf("f.pdf", packet)};
  engine_->files[files.back()].can_save = false;
  MessageBox::SetNextAnswer(QMessageBox::Ok);
  window_->OpenDroppedFiles(files);
  MessageBox::SetNextAnswer(QMessageBox::Ok);
  ClickRemove();
  const struct {
    const char* what;
    QString text;
  } expected[] = {
      {"open", "5 opened, 1 could not be read: bad.pdf (Can't get metadata information!)."},
      {"remove",
       "4 cleaned, 1 could not be read: bad.pdf (Can't get metadata information!), "
       "1 could not be cleaned: f.pdf (the file could not be written)."},
  };
  const std::vector<MessageBox::Answered>& boxes = MessageBox::AnsweredBoxes();
  ASSERT_EQ(boxes.size(), std::size(expected));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].text, expected[i].text) << expected[i].what;
    EXPECT_FALSE(boxes[i].windows_up.contains("WaitForm")) << expected[i].what;
  }
  EXPECT_EQ(Rows()[5], "f.pdf|Could not be cleaned: the file could not be written");
}

// The wait window is gone before the box of a file that cannot be read.
TEST_F(TfmMainActionsTest, WaitWindowClosesBeforeAMessage) {
  MessageBox::SetNextAnswer(QMessageBox::Ok);
  window_->OpenDroppedFiles({AddPdf("bad.pdf", "", 0)});
  ASSERT_EQ(MessageBox::AnsweredBoxes().size(), 1u);
  EXPECT_EQ(MessageBox::AnsweredBoxes()[0].windows_up, QStringList());
}

// The question comes before anything is written; only "Clean Anyway" writes.
TEST_F(TfmMainActionsTest, SignedFileIsCleanedOnlyWhenTheUserAgrees) {
  const struct {
    QMessageBox::StandardButton answer;
    bool saved;
  } cases[] = {{QMessageBox::Yes, true}, {QMessageBox::Cancel, false}};
  for (const auto& c : cases) {
    const std::string file = AddPdf(c.saved ? "yes.pdf" : "no.pdf", ProducerPacket("P"));
    engine_->files[file].findings = {kSignature};
    window_->OpenDroppedFiles({file});
    MessageBox::ResetAnswers();
    MessageBox::SetNextAnswer(c.answer);
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    engine_->calls.clear();
    ClickRemove();
    ASSERT_GE(MessageBox::AnsweredBoxes().size(), 1u);
    const MessageBox::Answered& question = MessageBox::AnsweredBoxes()[0];
    EXPECT_EQ(question.kind, MessageBox::kQuestion);
    EXPECT_TRUE(question.text.contains("is digitally signed")) << question.text.toStdString();
    EXPECT_EQ(Saved(file), c.saved);
    EXPECT_EQ(MessageBox::AnsweredBoxes().size(), c.saved ? 2u : 1u);
  }
}

// In a batch each signed file is asked about; the final message counts those kept.
TEST_F(TfmMainActionsTest, BatchAsksForEachSignedFile) {
  const std::string a = AddPdf("a.pdf", ProducerPacket("P"));
  const std::string b = AddPdf("b.pdf", ProducerPacket("P"));
  engine_->files[a].findings = engine_->files[b].findings = {kSignature};
  window_->OpenDroppedFiles({a, b});
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a.pdf|Opened (signed)", "b.pdf|Opened (signed)"}));
  for (auto answer : {QMessageBox::Yes, QMessageBox::Cancel, QMessageBox::Ok}) {
    MessageBox::SetNextAnswer(answer);
  }
  ClickRemove();
  EXPECT_TRUE(Saved(a));
  EXPECT_FALSE(Saved(b));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a.pdf|Cleaned",
                                              "b.pdf|Not cleaned (signed)"}));
  ASSERT_EQ(MessageBox::AnsweredBoxes().size(), 3u);
  EXPECT_EQ(MessageBox::AnsweredBoxes()[2].text,
            "1 cleaned, 1 kept as they were (signed): b.pdf.");
}

// The titles count what the file holds; the line under the remove says what a plain
// remove would leave, and goes when the box is ticked.
TEST_F(TfmMainActionsTest, PagesCountWhatTheFileHoldsAndTheLineSaysWhatIsLeft) {
  QCheckBox& all = Find<QCheckBox>("cbRemoveAll");
  all.setChecked(false);
  const std::string a = AddPdf("a.pdf", ProducerPacket("Prod A"));
  engine_->files[a].information = {{"Author", "Me", true}, {"Title", "T", true}};
  engine_->files[a].findings = {{"piece-info", "page 1", "1 entry"}};
  window_->OpenDroppedFiles({a});
  const QTabWidget& pages = Find<QTabWidget>("PageControl1");
  EXPECT_EQ(pages.tabText(0), "Summary (1)");
  EXPECT_EQ(pages.tabText(2), "Document Information (2)");
  EXPECT_EQ(pages.tabText(3), "Everything Found (4)");
  EXPECT_LE(pages.tabBar()->sizeHint().width(), pages.width()) << "titles with counts fit";
  const QLabel& hint = Find<QLabel>("lbLeftHint");
  EXPECT_FALSE(hint.isHidden());
  EXPECT_EQ(hint.text(),
            "This file also holds document information (Author, Title), piece-info (1): tick "
            "the box to remove it too.");
  all.setChecked(true);
  EXPECT_TRUE(hint.isHidden());
}

TEST_F(TfmMainActionsTest, KeysAndTabOrderStartAtOpen) {
  const struct {
    const char* action;
    const char* keys;
  } cases[] = {{"OpenFileAction", "Ctrl+O"}, {"OpenFolderAction", "Ctrl+Shift+O"},
               {"RemoveAction", "Ctrl+R"},   {"Help1", "F1"},
               {"QuitAction", "Ctrl+Q"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Find<QAction>(c.action).shortcut().toString(), c.keys) << c.action;
  }
  std::vector<QString> order;
  QWidget* widget = &Find<QPushButton>("BitBtn1");
  for (int i = 0; i < 50 && order.size() < 3; ++i) {
    widget = widget->nextInFocusChain();
    if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(window_.get())) {
      order.push_back(widget->objectName());
    }
  }
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], "btnSaveChecked");
  EXPECT_EQ(order[1], "cbRemoveAll");
  EXPECT_TRUE(Find<QTabWidget>("PageControl1").isAncestorOf(widget)) << order[2].toStdString();
}

// Help is a window of the program's own text, not an address for a browser.
TEST_F(TfmMainActionsTest, HelpShowsHowToUseTheWindow) {
  QString shown;
  AnswerModalDialog(window_.get(), [this, &shown] {
    auto* help = window_->findChild<HelpWindow*>();
    if (help != nullptr) shown = help->findChild<QTextBrowser*>("HelpText")->toPlainText();
  });
  Find<QAction>("Help1").trigger();
  for (const char* words : {"Open Folder", "Clean Anyway", "Results"}) {
    EXPECT_TRUE(shown.contains(words)) << words << " in:\n" << shown.toStdString();
  }
}

}  // namespace
}  // namespace ostrinel
