// The main window as the workflow's view.
#include <algorithm>

#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>

#include "BatchResults.h"
#include "FileNames.h"
#include "FullViewFile.h"
#include "MessageBox.h"
#include "PasswordDialog.h"
#include "SummaryModel.h"
#include "TWaitForm.h"
#include "TfmMain.h"
#include "XmlView.h"

namespace ostrinel {

// While the wait window is up it stays on top, so a box shown then belongs to it and
// is not hidden behind it.
QWidget* TfmMain::MessageParent() {
  return wait_form_->isVisible() ? static_cast<QWidget*>(wait_form_) : this;
}

// The finished message of a remove names what the remove left.
void TfmMain::ShowMessage(const std::string& text) {
  std::string shown = text;
  if (text == kClearFinishedMessage && !left_note_.empty()) shown += "\n\n" + left_note_;
  left_note_.clear();
  results_->FileMessage(text);
  MessageBox::Information(MessageParent(), QString::fromStdString(shown));
}

void TfmMain::ShowMessageWithNotes(const std::string& text,
                                   const std::vector<std::string>& notes) {
  std::string shown = text;
  for (const std::string& note : notes) shown += "\n\n" + note;
  ShowMessage(shown);
}

void TfmMain::ShowErrorReport(const std::string& text) {
  results_->FileError(text);
  MessageBox::ErrorReport(MessageParent(), QString::fromStdString(text));
}

void TfmMain::ShowWaitWindow() {
  wait_form_->ShowWaitWindow(true, false);
}

void TfmMain::SetWaitProgress(int number, int count) {
  results_->FileNumber(number, count);
  wait_form_->SetProgress(number, count);
}

// A batch of several files shows its result list.
void TfmMain::CloseWaitWindow() {
  results_->BatchEnded();
  wait_form_->ShowWaitWindow(false, false);
  if (results_->HoldsBatch()) PageControl1->setCurrentWidget(results_->parentWidget());
}

void TfmMain::SetFileNameBox(const std::string& name) {
  results_->FileStarted(name);
  edName->setText(FromFileName(name));
}

void TfmMain::SuspendSummaryPainting() {
  if (summary_painting_held_++ == 0) VT->setUpdatesEnabled(false);
}

void TfmMain::ResumeSummaryPainting() {
  if (summary_painting_held_ > 0 && --summary_painting_held_ == 0) VT->setUpdatesEnabled(true);
}

void TfmMain::SummaryRowsChanged(const Summary& summary) {
  summary_model_->SetRows(summary.rows);
}

void TfmMain::SummaryRowChanged(int index, const SummaryRow& row) {
  summary_model_->SetRow(index, row);
}

void TfmMain::InventoryChanged(const Inventory& inventory) {
  info_model_->SetRows(inventory.information);
  VTFound->setRowCount(static_cast<int>(inventory.findings.size()));
  for (int row = 0; row < VTFound->rowCount(); ++row) {
    const MetadataFinding& finding = inventory.findings[row];
    const std::string texts[] = {finding.kind, finding.where, finding.detail};
    for (int column = 0; column < 3; ++column) {
      VTFound->setItem(row, column, new QTableWidgetItem(QString::fromStdString(texts[column])));
    }
  }
}

// Only what removing everything would take gets the hint to the check box.
void TfmMain::NoteRemoveReport(const RemoveReport& report) {
  left_note_.clear();
  if (report.left.empty()) return;
  left_note_ = "Left: " + DescribeFindings(report.left) + ".";
  const bool more = std::any_of(report.left.begin(), report.left.end(), [](const auto& finding) {
    return finding.removal == Removal::kWithAll;
  });
  if (more) {
    left_note_ += " Tick \"Also remove document information and hidden metadata\" to remove it.";
  }
}

// The file of the last open goes first, so that no packet but the one shown is left.
bool TfmMain::ShowFullViewText(const std::string& text, std::string* error) {
  ForgetFullView();
  const std::string folder = full_view_folder_.Path(error);
  if (folder.empty() || !WriteFullViewFile(folder, text, &full_view_path_, error)) return false;
  ShowFullView(full_view_path_);
  return true;
}

void TfmMain::ForgetFullView() {
  RemoveFullViewFile(full_view_path_);
  full_view_path_.clear();
}

void TfmMain::ShowFullView(const std::string& path) {
  results_->FileShown(path);
  WebBrowser1->ShowFile(FromFileName(path));
}

WorkflowView::PasswordAnswer TfmMain::AskPassword(const std::string& name, bool again,
                                                  std::string* password) {
  QString typed;
  if (!PasswordDialog::Ask(MessageParent(), FromFileName(name), again, &typed)) {
    return PasswordAnswer::kCancelled;
  }
  *password = typed.toStdString();
  typed.fill(QChar(' '));
  return PasswordAnswer::kGiven;
}

}  // namespace ostrinel
