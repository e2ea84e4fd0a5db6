#pragma once

#include <QMainWindow>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MessageBox.h"
#include "MetadataEngine.h"
#include "MetadataWorkflow.h"
#include "RunFolder.h"
#include "WorkflowView.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QTableWidget;
class QPushButton;
class QTabWidget;
class QTableView;

namespace ostrinel {

class BatchResults;
class SummaryModel;
class TWaitForm;
class XmlView;

// The main window: the file-name box (read-only: it names the file the remove acts on)
// with the "Open File" button, the remove button with the check box that makes it
// remove everything (kept between runs) and a line saying what a plain remove would
// leave, and the pages "Summary" (the summary list), "Full Metadata" (the full packet as
// rendered XML), "Document Information" and "Everything Found" (the inventory) and
// "Results" (the result list of a batch of several files), each titled with its count;
// the menus "File" (open files, open a folder, remove, quit), "About" and "Help".
// Local files and folders dropped on it are opened. After a remove the file is read
// again, so the pages show it as it now is. A signed file is cleaned only when the user
// agrees to break its signature. Message boxes come after the wait window has closed,
// each naming its file. It is the metadata workflow's view; the workflow works on the
// thread of the event loop, one action at a time: an action asked for while another
// runs (from the event loop of a message box, say) runs once that one has ended.
class TfmMain : public QMainWindow, public WorkflowView {
  Q_OBJECT

 public:
  // The workflow runs on engine. The full-view file goes to a run folder of the
  // window's own below full_view_folder (see RunFolder.h), which must be the user's
  // own; it is removed when the window opens other files or closes, and the run
  // folder with the window.
  TfmMain(std::unique_ptr<MetadataEngine> engine, std::string full_view_folder,
          QWidget* parent = nullptr);
  ~TfmMain() override;

  // Opens files as a drop of them would (names as the file system spells them): a
  // folder stands for every PDF below it; several files make a batch.
  void OpenDroppedFiles(const std::vector<std::string>& names);
  // Opens what the open dialog gave: each name is opened whatever its extension.
  void OpenChosenFiles(const std::vector<std::string>& names);

  MetadataWorkflow& Workflow() { return *workflow_; }
  TWaitForm& WaitForm() { return *wait_form_; }

  // The view of the workflow.
  void ShowMessage(const std::string& text) override;
  // One box: the message, then each note in a paragraph of its own.
  void ShowMessageWithNotes(const std::string& text,
                            const std::vector<std::string>& notes) override;
  void ShowErrorReport(const std::string& text) override;
  void ShowWaitWindow() override;
  void SetWaitProgress(int number, int count) override;
  void CloseWaitWindow() override;
  void SetFileNameBox(const std::string& name) override;
  void SuspendSummaryPainting() override;
  void ResumeSummaryPainting() override;
  void SummaryRowsChanged(const Summary& summary) override;
  void SummaryRowChanged(int index, const SummaryRow& row) override;
  void InventoryChanged(const Inventory& inventory) override;
  void NoteRemoveReport(const RemoveReport& report) override;
  // Writes text as the full-view file (FullViewFile.h) and shows it.
  bool ShowFullViewText(const std::string& text, std::string* error) override;
  void ShowFullView(const std::string& path) override;
  PasswordAnswer AskPassword(const std::string& name, bool again,
                             std::string* password) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QWidget* NewPanel1();
  QWidget* NewPanel2();
  void NewMainMenu();
  void FormShow();
  void NewFileMenu(QMenuBar* bar);
  void SetTabOrder();
  void BitBtn1Click();
  void OpenFolderClick();
  void RemoveMetadata();
  // The open of names, as a drop (only_pdf) or the open dialog gives them.
  void OpenNames(const std::vector<std::string>& names, bool only_pdf);
  void OpenBatch(const std::vector<std::string>& files);
  void OpenBatchFile(int index);
  void OpenChosenRow(int index);
  // The remove of the current file, which is then read again; of every file of a batch.
  void RemoveCurrent(RemoveRequest request);
  void RemoveBatch(const RemoveRequest& request);
  void RemoveBatchFile(int index, RemoveRequest request);
  // Asks whether the signed file may be cleaned, its signature broken.
  bool AskBreakSignature(const std::string& file);
  // The wait window is closed before a box: boxes asked for while it is up, or while
  // messages are held, are shown once it has closed and the hold has ended.
  void Box(MessageBox::Kind kind, const std::string& text);
  void ShowHeldBoxes();
  // The message as the window shows it: what the remove left, and the file it is about.
  std::string Described(const std::string& text) const;
  // True when the pages show the current file as read, and a remove with all would take
  // nothing from it.
  bool NothingLeftToRemove(bool all) const;
  void UpdateTabTitles();
  void UpdateLeftHint();
  void m1Click();
  void Help1Click();
  void RunAction(std::function<void()> action);
  void RunOneAction(const std::function<void()>& action);
  QWidget* MessageParent();
  QWidget* NewFindingsList();
  void RemoveAllToggled(bool checked);
  // Removes the full-view file shown last, if any.
  void ForgetFullView();

  std::unique_ptr<MetadataWorkflow> workflow_;
  RunFolder full_view_folder_;
  std::string full_view_path_;  // the full-view file shown last; empty: none
  QString open_dialog_filter_;
  bool shown_ = false;
  bool working_ = false;
  std::deque<std::function<void()>> waiting_actions_;
  int summary_painting_held_ = 0;
  // Said after the finished message of the remove under way: what it left.
  std::string left_note_;
  // The file the box names: the one the workflow works on; and the last file shown in
  // full (whose inventory the pages show).
  std::string shown_file_;
  std::string loaded_file_;
  int holding_boxes_ = 0;  // while above 0, boxes wait in held_boxes_
  std::vector<std::pair<MessageBox::Kind, std::string>> held_boxes_;
  // While a batch is opened or cleaned file by file, the workflow's wait window and
  // messages belong to the batch: the messages go to the file's row.
  bool in_batch_ = false;
  std::string batch_message_;  // the message of the batch's current file
  bool batch_file_shown_ = false;  // the current file of the batch was shown

  QLineEdit* edName;
  QPushButton* BitBtn1;
  QPushButton* btnSaveChecked;
  QCheckBox* cbRemoveAll;
  QLabel* lbLeftHint;
  QTabWidget* PageControl1;
  QTableView* VT;
  SummaryModel* summary_model_;
  XmlView* WebBrowser1;
  QTableView* VTInfo;
  SummaryModel* info_model_;
  QTableWidget* VTFound;
  BatchResults* results_;
  TWaitForm* wait_form_;
};

}  // namespace ostrinel
