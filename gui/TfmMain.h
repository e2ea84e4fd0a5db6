#pragma once

#include <QMainWindow>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MetadataEngine.h"
#include "MetadataWorkflow.h"
#include "RunFolder.h"
#include "WorkflowView.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QTableWidget;
class QPushButton;
class QTabWidget;
class QTableView;

namespace ostrinel {

class BatchResults;
class SummaryModel;
class TWaitForm;
class XmlView;

// The main window: the file-name box with the "Open File" button, the remove button
// with the check box that makes it remove everything (kept between runs), and the pages
// "Summary" (the summary list), "Full Metadata" (the full packet as rendered XML),
// "Document Information" and "Everything Found" (the inventory) and "Results" (the
// result list of a batch of several files), with the menu items "About" and "Help".
// Local files dropped on it are
// opened. It is the metadata workflow's view; the workflow works on the thread of the
// event loop, one action at a time: an action asked for while another runs (from the
// event loop of a message box, say) runs once that one has ended.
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

  // Opens files as a drop of them would (names as the file system spells them).
  void OpenDroppedFiles(const std::vector<std::string>& names);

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
  void BitBtn1Click();
  void RemoveMetadata();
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

  QLineEdit* edName;
  QPushButton* BitBtn1;
  QPushButton* btnSaveChecked;
  QCheckBox* cbRemoveAll;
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
