// The main window as the workflow's view.
#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include "BatchResults.h"
#include "FileNames.h"
#include "FindingKinds.h"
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

// The finished message of a remove names what the remove left. In a batch, the
// message is the file's status in its row instead.
void TfmMain::ShowMessage(const std::string& text) {
  if (in_batch_) {
    batch_message_ = text;
    return;
  }
  std::string shown = text;
  if (text.starts_with(kClearFinishedMessage) && !left_note_.empty()) shown += "\n\n" + left_note_;
  left_note_.clear();
  Box(MessageBox::kInformation, Described(shown));
}

std::string TfmMain::Described(const std::string& text) const {
  return shown_file_.empty() ? text : text + "\n\nFile: " + shown_file_;
}

void TfmMain::Box(MessageBox::Kind kind, const std::string& text) {
  if (holding_boxes_ > 0 || wait_form_->isVisible()) {
    held_boxes_.emplace_back(kind, text);
    return;
  }
  const QString shown = QString::fromStdString(text);
  if (kind == MessageBox::kErrorReport) {
    MessageBox::ErrorReport(this, shown);
  } else {
    MessageBox::Information(this, shown);
  }
}

// A box runs an event loop of its own; boxes asked for meanwhile wait for a later call.
void TfmMain::ShowHeldBoxes() {
  if (holding_boxes_ > 0 || wait_form_->isVisible()) return;
  std::vector<std::pair<MessageBox::Kind, std::string>> boxes;
  boxes.swap(held_boxes_);
  for (const auto& [kind, text] : boxes) Box(kind, text);
}

void TfmMain::ShowMessageWithNotes(const std::string& text,
                                   const std::vector<std::string>& notes) {
  std::string shown = text;
  for (const std::string& note : notes) shown += "\n\n" + note;
  ShowMessage(shown);
}

void TfmMain::ShowErrorReport(const std::string& text) {
  if (in_batch_) {
    batch_message_ = text;
    return;
  }
  Box(MessageBox::kErrorReport, Described(text));
}

// A batch keeps its own wait window up across the workflow's calls for each file.
void TfmMain::ShowWaitWindow() {
  if (!in_batch_) wait_form_->ShowWaitWindow(true, false);
}

void TfmMain::SetWaitProgress(int number, int count) {
  if (!in_batch_) wait_form_->SetProgress(number, count);
}

void TfmMain::CloseWaitWindow() {
  if (in_batch_) return;
  wait_form_->ShowWaitWindow(false, false);
  ShowHeldBoxes();
}

void TfmMain::SetFileNameBox(const std::string& name) {
  shown_file_ = name;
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
  UpdateTabTitles();
}

void TfmMain::SummaryRowChanged(int index, const SummaryRow& row) {
  summary_model_->SetRow(index, row);
  UpdateTabTitles();
}

// The kind in words, its name as the command line gives it in the tooltip; a long
// detail can be read whole in its tooltip.
void TfmMain::InventoryChanged(const Inventory& inventory) {
  info_model_->SetRows(inventory.information);
  VTFound->setRowCount(static_cast<int>(inventory.findings.size()));
  for (int row = 0; row < VTFound->rowCount(); ++row) {
    const MetadataFinding& finding = inventory.findings[row];
    const QString texts[] = {KindInWords(finding.kind), QString::fromStdString(finding.where),
                             ShownDetail(finding, inventory)};
    const QString tips[] = {QString::fromStdString(finding.kind), texts[1], texts[2]};
    for (int column = 0; column < 3; ++column) {
      auto* item = new QTableWidgetItem(texts[column]);
      item->setToolTip(tips[column]);
      VTFound->setItem(row, column, item);
    }
  }
  UpdateTabTitles();
  UpdateLeftHint();
}

// The titles count what a file holds, so thirteen empty summary rows do not read as
// a file with nothing to clean.
void TfmMain::UpdateTabTitles() {
  const bool loaded = !workflow_->CurrentFileName().empty();
  const auto title = [loaded](const char* name, std::size_t count) {
    const QString text = QString::fromLatin1(name);
    return loaded ? QStringLiteral("%1 (%2)").arg(text).arg(count) : text;
  };
  const std::vector<SummaryRow>& rows = workflow_->GetSummary().rows;
  const auto filled = std::count_if(rows.begin(), rows.end(),
                                    [](const SummaryRow& row) { return !row.ItemValue.empty(); });
  const Inventory& inventory = workflow_->GetInventory();
  PageControl1->setTabText(0, title("Summary", static_cast<std::size_t>(filled)));
  PageControl1->setTabText(2, title("Document Information", inventory.information.size()));
  PageControl1->setTabText(3, title("Everything Found", inventory.findings.size()));
  PageControl1->setTabText(
      4, results_->Count() > 0 ? QStringLiteral("Results (%1)").arg(results_->Count())
                               : QStringLiteral("Results"));
}

// What a plain remove leaves that removing everything takes, said before the remove.
void TfmMain::UpdateLeftHint() {
  std::vector<MetadataFinding> left;
  if (!cbRemoveAll->isChecked()) {
    for (const MetadataFinding& finding : workflow_->GetInventory().findings) {
      if (finding.kind != "xmp" && finding.removal == Removal::kWithAll) left.push_back(finding);
    }
  }
  lbLeftHint->setVisible(!left.empty());
  lbLeftHint->setText(left.empty() ? QString()
                                   : QStringLiteral("This file also holds %1: tick the box to "
                                                    "remove it too.")
                                         .arg(QString::fromStdString(DescribeFindings(left))));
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
  loaded_file_ = shown_file_;
  batch_file_shown_ = true;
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
