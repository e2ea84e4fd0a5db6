// The main window as the workflow's view.
#include <QLineEdit>
#include <QTableView>

#include "BatchResults.h"
#include "FileNames.h"
#include "MessageBox.h"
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

void TfmMain::ShowMessage(const std::string& text) {
  results_->FileMessage(text);
  MessageBox::Information(MessageParent(), QString::fromStdString(text));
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

void TfmMain::ShowFullView(const std::string& path) {
  results_->FileShown(path);
  WebBrowser1->ShowFile(FromFileName(path));
}

}  // namespace ostrinel
