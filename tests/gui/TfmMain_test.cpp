/*
 * Drives the main window through its widgets and checks what it shows against what the engine was
 * asked to do. A file is registered with AddPdf, opened by a drop, the dialog or a direct
 * OpenDroppedFiles call, and its effects are read from the widgets, from the call log in
 * engine_->calls and from the boxes MessageBox recorded. Both records grow over a test, so they
 * are cleared or indexed by position between steps. The answer to a message box has to be queued
 * before the action that raises it, because the action runs to its end before the test goes on.
 */
#include "TfmMain.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "QtPrinters.h"
#include "SummaryModel.h"
#include "TWaitForm.h"
#include "WindowFixture.h"
#include "XmlView.h"

namespace ostrinel {
namespace {

using testing::AnswerModalDialog;
using testing::ProducerPacket;
using testing::WindowTest;

// Gives a URL of the file scheme, which is how a drop names a local file; the https URL in the
// drop test stands for one that is not local.
QUrl FileUrl(const std::string& path) {
  return QUrl::fromLocalFile(QString::fromStdString(path));
}

// Copies the text of the lines in view order, so that a whole view can be compared with one list
// and a missing or extra line fails too.
std::vector<QString> ShownLines(const XmlView& view) {
  std::vector<QString> lines;
  for (const XmlLine& line : view.Lines()) lines.push_back(line.PlainText());
  return lines;
}

using TfmMainTest = WindowTest;

// Looks at the window before any file is opened, so the page titles carry no counts and the list
// has no rows.
TEST_F(TfmMainTest, ShowsItsTexts) {
  QTableView& list = Find<QTableView>("VT");
  QTabWidget& pages = Find<QTabWidget>("PageControl1");
  TWaitForm& wait = window_->WaitForm();
  // The menu row of the table indexes this list only when it holds three entries; with another
  // count the shown text is empty and the case fails instead of reading past the end.
  const QList<QAction*> menu = Find<QMenuBar>("MainMenu").actions();
  const struct {
    const char* what;
    QString shown;
    QString expected;
  } cases[] = {
      {"caption", window_->windowTitle(), "Ostrinel 2.5.3"},
      {"open button", Find<QPushButton>("BitBtn1").text(), "Open File"},
      {"remove button", Find<QPushButton>("btnSaveChecked").text(),
       "Remove All Metadata Information And Save File"},
      {"first page", pages.tabText(0), "Summary"},
      {"second page", pages.tabText(1), "Full Metadata"},
      {"third page", pages.tabText(2), "Document Information"},
      {"fourth page", pages.tabText(3), "Everything Found"},
      {"check box", Find<QCheckBox>("cbRemoveAll").text(),
       "Also remove document information and hidden metadata"},
      {"active page", pages.currentWidget()->objectName(), "TabSheet1"},
      {"item column", list.model()->headerData(0, Qt::Horizontal).toString(), "Metadata Item"},
      {"value column", list.model()->headerData(1, Qt::Horizontal).toString(),
       "Metadata Value"},
      {"menu", menu.size() == 3 ? menu[0]->text() + "|" + menu[1]->text() + "|" + menu[2]->text()
                                : "",
       "&File|About|Help"},
      {"wait line 1", wait.findChild<QLabel*>("Label1")->text(),
       "This will take a few minutes. Please be patient..."},
      {"wait line 2", wait.findChild<QLabel*>("Label2")->text(), "..."},
      {"cancel", wait.findChild<QAbstractButton*>("SpeedButton1")->text(), "Cancel"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].shown, cases[i].expected) << "case " << i << ": " << cases[i].what;
  }
  // The size hint is the width the tab bar needs for its titles side by side; if it were wider
  // than the page control, some titles would be cut or need scrolling.
  EXPECT_LE(pages.tabBar()->sizeHint().width(), pages.width()) << "all five page titles show";
  EXPECT_EQ(list.horizontalHeader()->sectionSize(0), 200);
  EXPECT_GE(list.horizontalHeader()->sectionSize(1), 270) << "the value stretches";
  // The two widths must add up to the viewport exactly: less leaves a gap, more brings sideways
  // scrolling. With the least value width allowed above, that is 200 + 270 = 470 pixels.
  EXPECT_EQ(list.horizontalHeader()->sectionSize(0) + list.horizontalHeader()->sectionSize(1),
            list.viewport()->width())
      << "the list fills its page";
  EXPECT_TRUE(list.horizontalHeader()->sectionsMovable());
  EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(list.model()->rowCount(), 0);
  EXPECT_TRUE(window_->acceptDrops());
  // Qt offers a drop to the widget under the pointer first, and a line edit takes drops by
  // default, so the box has to refuse them for the window to get a file dropped on it.
  EXPECT_FALSE(Find<QLineEdit>("edName").acceptDrops()) << "drops go to the window";
  EXPECT_TRUE(Find<QLineEdit>("edName").isReadOnly()) << "the box names the file removed";
}

// The packet names just a producer, yet the list has 13 rows: the rows do not depend on which
// items the packet holds.
TEST_F(TfmMainTest, SummaryListShowsRowsOnTheirColumnColours) {
  window_->OpenDroppedFiles({AddPdf("a.pdf", ProducerPacket("Prod A"))});
  const SummaryModel& summary = Summary();
  ASSERT_EQ(summary.rowCount(), 13);
  EXPECT_EQ(summary.VTGetText(0, 0), "pdf:Producer");
  EXPECT_EQ(summary.VTGetText(0, 1), "Prod A");
  // A column past the last gives an empty text rather than an error.
  EXPECT_EQ(summary.VTGetText(0, 2), "") << "no third column";
  EXPECT_EQ(summary.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(239, 243, 255));
  // The value column follows the palette, so the expected colour is read from there, while the
  // item column has a fixed colour.
  EXPECT_EQ(summary.index(0, 1).data(Qt::BackgroundRole).value<QColor>(),
            QApplication::palette().toolTipBase().color());
  EXPECT_EQ(Find<QTableView>("VT").rowHeight(0), 23);
  EXPECT_FALSE(summary.flags(summary.index(0, 1)) & Qt::ItemIsEditable);
}

// The workflow takes the PDF files among the local files, in drop order.
TEST_F(TfmMainTest, DropOpensWhatTheWorkflowTakes) {
  const std::string a = AddPdf("a.pdf", ProducerPacket("Prod A"));
  // The upper-case ending checks that the extension is matched without regard to case.
  const std::string b = AddPdf("b.PDF", ProducerPacket("Prod B"));
  const std::string text = AddPdf("d.txt", ProducerPacket("Prod D"));
  // A folder with a PDF's name must not be loaded as a file; being empty, it adds nothing to the
  // calls either.
  const std::string folder = dir_ + "/c.pdf";
  std::filesystem::create_directory(folder);
  bool entered = false;
  Drop({FileUrl(text), FileUrl(a), FileUrl(folder), QUrl("https://example.org/e.pdf"), FileUrl(b)},
       &entered);
  EXPECT_TRUE(entered);
  // Of the five URLs dropped two are loaded, a and then b. The release of a comes before the load
  // of b, so the engine holds one file at a time.
  EXPECT_EQ(engine_->calls,
            (std::vector<std::string>{"load " + a, "get", "information", "findings", "release",
                                      "load " + b, "get", "information", "findings",
                                      "release"}));
  EXPECT_EQ(Find<QLineEdit>("edName").text().toStdString(), b);
  EXPECT_EQ(Producer(), "Prod B");
  EXPECT_EQ(window_->Workflow().CurrentFileName(), b);

  // Clearing the log makes the empty check below speak for the second drop alone.
  engine_->calls.clear();
  Drop({QUrl("https://example.org/e.pdf")}, &entered);
  EXPECT_FALSE(entered) << "nothing local to open";
  EXPECT_TRUE(engine_->calls.empty());
}

// The dialog takes one PDF file; what it gives is opened, whatever its name.
TEST_F(TfmMainTest, OpenFileButtonOpensTheFileTheDialogGives) {
  // The name ends in .txt, so a drop would pass it over and the dialog's filter does not match it;
  // a file picked in the dialog is opened all the same.
  const std::string a = AddPdf("a.PDF.txt", ProducerPacket("Prod A"));
  QStringList filters;
  // This has to be set up before the click, since the click does not return until the modal dialog
  // is closed.
  AnswerModalDialog(window_.get(), [this, &filters, a] {
    auto* dialog = window_->findChild<QFileDialog*>();
    // Without a dialog the filters stay empty, and the comparison after the click fails.
    if (dialog == nullptr) return;
    filters = dialog->nameFilters();
    // This mode lets the user pick several existing files at once; the test picks one.
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    dialog->selectFile(QString::fromStdString(a));
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog keeps its accept() protected
  });
  QTest::mouseClick(&Find<QPushButton>("BitBtn1"), Qt::LeftButton);
  EXPECT_EQ(filters, QStringList{"PDF Files(*.pdf)"});
  EXPECT_EQ(Producer(), "Prod A");
  EXPECT_EQ(window_->Workflow().CurrentFileName(), a);
}

// The box cannot be typed into, so it always names the file the remove acts on; the
// message names it too, and the file is read again after the remove.
TEST_F(TfmMainTest, RemoveActsOnTheFileTheBoxNames) {
  const std::string a = AddPdf("a.pdf", ProducerPacket("Prod A"));
  // This file exists and could be opened, so if typing reached the box, the remove would act on it
  // and the calls below would name it.
  const std::string typed = AddPdf("typed.pdf", ProducerPacket("Prod T"));
  window_->OpenDroppedFiles({a});
  QLineEdit& name = Find<QLineEdit>("edName");
  QTest::keyClicks(&name, QString::fromStdString(typed));
  EXPECT_EQ(name.text().toStdString(), a) << "typing does not change the box";
  engine_->calls.clear();
  MessageBox::SetNextAnswer(QMessageBox::Ok);
  QTest::mouseClick(&Find<QPushButton>("btnSaveChecked"), Qt::LeftButton);

  // The first load to release is the remove itself, which saves before it lets the file go. The
  // second reads the file back for the pages, and it alone asks for the document information.
  EXPECT_EQ(engine_->calls,
            (std::vector<std::string>{"load " + a, "get", "findings", "set ", "save " + a,
                                      "release", "load " + a, "get", "information", "findings",
                                      "release"}));
  ASSERT_EQ(MessageBox::AnsweredBoxes().size(), 1u);
  const MessageBox::Answered& box = MessageBox::AnsweredBoxes()[0];
  EXPECT_EQ(box.kind, MessageBox::kInformation);
  EXPECT_EQ(box.title, "Ostrinel");
  EXPECT_EQ(box.text.toStdString(), "Clear Metadata Information Finished!\n\nFile: " + a);
  EXPECT_EQ(Summary().rowCount(), 13) << "the file as it now is";
  EXPECT_EQ(Producer(), "") << "its packet is gone";
  EXPECT_EQ(name.text().toStdString(), a);

  // The file is clean now: a second click says so and writes nothing.
  engine_->calls.clear();
  MessageBox::SetNextAnswer(QMessageBox::Ok);
  QTest::mouseClick(&Find<QPushButton>("btnSaveChecked"), Qt::LeftButton);
  // Not even a load is made: the window answers from what it read after the first remove.
  EXPECT_TRUE(engine_->calls.empty());
  // The boxes add up over the test, so the second click's box is at index 1.
  ASSERT_EQ(MessageBox::AnsweredBoxes().size(), 2u);
  EXPECT_EQ(MessageBox::AnsweredBoxes()[1].text.toStdString(),
            "There is nothing left to remove from this file.\n\nFile: " + a);
}

TEST_F(TfmMainTest, MessagesAndErrorReportsAreBoxesAndTheWindowGoesOn) {
  const std::string bad = AddPdf("bad.pdf", "", 0);
  // This file loads, but its oops element is never closed, so it fails later, when the packet is
  // parsed. That path ends in an error report, where a failed load ends in a plain message.
  const std::string broken = AddPdf("broken.pdf", "<x:xmpmeta><oops></x:xmpmeta>");
  const std::string good = AddPdf("good.pdf", ProducerPacket("Prod G"));
  const struct {
    std::string file;
    MessageBox::Kind kind;
    QString text_start;
  } cases[] = {
      {bad, MessageBox::kInformation, "Can't get metadata information!"},
      {broken, MessageBox::kErrorReport, "The XMP metadata is not well-formed XML"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Starting each case with no recorded boxes keeps the count of one and the index 0 below right
    // for the second case too.
    MessageBox::ResetAnswers();
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    window_->OpenDroppedFiles({cases[i].file});
    ASSERT_EQ(MessageBox::AnsweredBoxes().size(), 1u) << "case " << i;
    const MessageBox::Answered& box = MessageBox::AnsweredBoxes()[0];
    EXPECT_EQ(box.kind, cases[i].kind) << "case " << i;
    EXPECT_EQ(box.title, "Ostrinel") << "case " << i;
    EXPECT_TRUE(box.text.startsWith(cases[i].text_start))
        << "case " << i << ": " << box.text.toStdString();
    EXPECT_FALSE(window_->WaitForm().isVisible()) << "case " << i;
  }
  // A good file opened after both failures shows that neither left the window stuck.
  window_->OpenDroppedFiles({good});
  EXPECT_EQ(Producer(), "Prod G");
}

// Each load happens with the wait window up, naming the file of a batch being opened.
TEST_F(TfmMainTest, WaitWindowIsUpDuringTheWorkWithoutCancel) {
  std::vector<QString> seen;
  // The hook runs inside the engine's load, while the wait window is up; once OpenDroppedFiles
  // returns it is hidden again and there would be nothing to see.
  engine_->on_load = [this, &seen] {
    const TWaitForm& wait = window_->WaitForm();
    // Joins three facts in one text, such as "up File 1 of 2". A visible cancel button would add "
    // cancel", so the exact comparison below also proves that it is hidden.
    seen.push_back(
        (wait.isVisible() ? "up " : "down ") + wait.findChild<QLabel*>("Label2")->text() +
        (wait.findChild<QAbstractButton*>("SpeedButton1")->isVisible() ? " cancel" : ""));
  };
  const std::string a = AddPdf("a.pdf", ProducerPacket("A")), b = AddPdf("b.pdf", ProducerPacket("B"));
  window_->OpenDroppedFiles({a, b});
  EXPECT_EQ(seen, (std::vector<QString>{"up File 1 of 2", "up File 2 of 2"}));
  EXPECT_FALSE(window_->WaitForm().isVisible());

  // A single file has no counter. Opening it after a batch also shows that "File 2 of 2" does not
  // linger.
  seen.clear();
  window_->OpenDroppedFiles({a});
  EXPECT_EQ(seen, (std::vector<QString>{"up ..."}));
  EXPECT_FALSE(window_->WaitForm().isVisible());
  EXPECT_TRUE(window_->WaitForm().windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window_->WaitForm().windowFlags() & Qt::WindowStaysOnTopHint);
}

// An open asked for while a message box of another one is up waits for that one.
TEST_F(TfmMainTest, ActionsAskedForDuringAnActionRunAfterIt) {
  const std::string a = AddPdf("a.pdf", ProducerPacket("A")), b = AddPdf("b.pdf", ProducerPacket("B"));
  bool asked = false;
  engine_->on_load = [this, &asked, b] {
    // The hook runs again when b is loaded; without this flag that load would ask for b once more,
    // and so on without end.
    if (asked) return;
    asked = true;
    window_->OpenDroppedFiles({b});
  };
  // When this call returns, the open asked for by the hook is done as well, so both can be checked
  // at once.
  window_->OpenDroppedFiles({a});
  // The load of b follows the release of a. Had the inner request run at once, its calls would
  // stand in the middle of those for a.
  EXPECT_EQ(engine_->calls,
            (std::vector<std::string>{"load " + a, "get", "information", "findings", "release",
                                      "load " + b, "get", "information", "findings",
                                      "release"}));
  EXPECT_EQ(Producer(), "B");
}

TEST_F(TfmMainTest, FullViewShowsThePacketOfTheOpenedFile) {
  window_->OpenDroppedFiles({AddPdf("a.pdf", ProducerPacket("Prod A"))});
  const XmlView& view = Find<XmlView>("WebBrowser1");
  // Tags stand on lines of their own, but an element that holds just text stays on one line with
  // its end tag. Namespace declarations come before the other attributes.
  EXPECT_EQ(ShownLines(view),
            (std::vector<QString>{
                "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">",
                "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">",
                "<rdf:Description xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" rdf:about=\"\">",
                "<pdf:Producer>Prod A</pdf:Producer>", "</rdf:Description>", "</rdf:RDF>",
                "</x:xmpmeta>"}));
  EXPECT_TRUE(view.toPlainText().contains("<pdf:Producer>Prod A</pdf:Producer>"));

  // A file without a packet still loads, and a placeholder element replaces the lines of the file
  // before.
  window_->OpenDroppedFiles({AddPdf("none.pdf", "")});
  EXPECT_EQ(ShownLines(view), (std::vector<QString>{"<none-metadata/>"}));
}

// The pages of the inventory list the document information in two columns and every
// finding in three.
TEST_F(TfmMainTest, InventoryPagesShowWhatTheOpenFound) {
  const std::string a = AddPdf("a.pdf", ProducerPacket("A"));
  // The fake engine's answers have to be in place before the open, which is when the window asks
  // for them. The two escaped bytes are the UTF-8 form of one letter, so a wrong decoding would
  // show as two characters.
  engine_->files[a].information = {{"Author", "Zo\xC3\xAB", true}};
  engine_->files[a].findings = {{"piece-info", "page 1", "1 entry"}};
  window_->OpenDroppedFiles({a});
  const QAbstractItemModel& info = *Find<QTableView>("VTInfo").model();
  ASSERT_EQ(info.rowCount(), 1);
  EXPECT_EQ(info.headerData(0, Qt::Horizontal).toString(), "Key");
  EXPECT_EQ(info.index(0, 0).data().toString(), "Author");
  EXPECT_EQ(info.index(0, 1).data().toString(), QString::fromUtf8("Zo\xC3\xAB"));
  QTableWidget& found = Find<QTableWidget>("VTFound");
  // One row for the packet, one for the single information entry and one for the engine's finding
  // make three, in that order.
  ASSERT_EQ(found.rowCount(), 3);
  EXPECT_EQ(found.item(0, 0)->text(), "XMP metadata");
  EXPECT_EQ(found.item(0, 0)->toolTip(), "xmp") << "the kind's name as the command line has it";
  EXPECT_EQ(found.item(1, 2)->text(), QString::fromUtf8("Author: Zo\xC3\xAB"));
  EXPECT_EQ(found.item(2, 1)->text(), "page 1");
}

// Without the check box the finished message names what was left; with it, the remove
// takes everything. The box keeps its state for the next window.
TEST_F(TfmMainTest, CheckBoxSwitchesTheRemoveToEverything) {
  QCheckBox& all = Find<QCheckBox>("cbRemoveAll");
  // The box keeps its state from one window to the next, so the test sets it rather than relying
  // on how an earlier one left it.
  all.setChecked(false);
  const std::string a = AddPdf("a.pdf", ProducerPacket("A"));
  engine_->files[a].information = {{"Author", "A", true}, {"Title", "T", true}};
  window_->OpenDroppedFiles({a});
  MessageBox::SetNextAnswer(QMessageBox::Ok);
  QTest::mouseClick(&Find<QPushButton>("btnSaveChecked"), Qt::LeftButton);
  ASSERT_EQ(MessageBox::AnsweredBoxes().size(), 1u);
  EXPECT_EQ(MessageBox::AnsweredBoxes()[0].text.toStdString(),
            "Clear Metadata Information Finished!\n\nLeft: document information (Author, "
            "Title). Tick \"Also remove document information and hidden metadata\" to remove "
            "it.\n\nFile: " + a);
  // A remove that keeps the document information asks the save to stamp the modification date; the
  // remove of everything further down must not.
  EXPECT_TRUE(engine_->last_save.stamp_mod_date);

  all.setChecked(true);
  window_->OpenDroppedFiles({a});
  // With the open's calls dropped, the search for "remove all" below covers this remove alone.
  engine_->calls.clear();
  MessageBox::SetNextAnswer(QMessageBox::Ok);
  QTest::mouseClick(&Find<QPushButton>("btnSaveChecked"), Qt::LeftButton);
  ASSERT_EQ(MessageBox::AnsweredBoxes().size(), 2u);
  EXPECT_EQ(MessageBox::AnsweredBoxes()[1].text.toStdString(),
            "Clear Metadata Information Finished!\n\nFile: " + a);
  EXPECT_NE(std::find(engine_->calls.begin(), engine_->calls.end(), "remove all"),
            engine_->calls.end());
  EXPECT_FALSE(engine_->last_save.stamp_mod_date);

  // The second window has its own engine and shares no object with the first, so a ticked box here
  // can come only from the kept setting. It is searched directly, as Find looks in the fixture's
  // window.
  TfmMain next(std::make_unique<testing::FakeEngine>(), dir_ + "/cache");
  EXPECT_TRUE(next.findChild<QCheckBox*>("cbRemoveAll")->isChecked());
}

}  // namespace
}  // namespace ostrinel
