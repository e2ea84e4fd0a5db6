// The main window's opens and removes: of one file, or of a batch file by file.
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <algorithm>

#include "BatchResults.h"
#include "FileNames.h"
#include "FilesToOpen.h"
#include "TWaitForm.h"
#include "TfmMain.h"

namespace ostrinel {
namespace {

constexpr char kNoFileMessage[] =
    "No file is open: open a PDF file first (File > Open File, or drop it on the window).";
constexpr char kNothingLeftMessage[] = "There is nothing left to remove from this file.";
constexpr char kBatchCleanedMessage[] =
    "There is nothing left to remove: every file of the batch that could be read was "
    "cleaned already (see Results).";
constexpr char kNoPasswordReason[] = "no password was given";
constexpr char kNotWrittenReason[] = "the file could not be written";

bool HasSignature(const Inventory& inventory) {
  return std::any_of(inventory.findings.begin(), inventory.findings.end(),
                     [](const MetadataFinding& finding) { return finding.kind == "signature"; });
}

}  // namespace

// Opening one file clears the result list of a batch opened before.
void TfmMain::OpenNames(const std::vector<std::string>& names, bool only_pdf) {
  RunAction([this, names, only_pdf] {
    ForgetFullView();
    const FilesToOpen found = CollectFilesToOpen(names, only_pdf);
    for (const std::string& failure : found.failures) Box(MessageBox::kInformation, failure);
    if (found.files.size() > 1) {
      OpenBatch(found.files);
      return;
    }
    results_->Clear();
    workflow_->OpenFiles(found.files);
    UpdateTabTitles();
  });
}

// Every file is opened; one that cannot be read ends nothing, its row says why and one
// message at the end names each such file.
void TfmMain::OpenBatch(const std::vector<std::string>& files) {
  results_->Start(files);
  wait_form_->ShowWaitWindow(true, false);
  in_batch_ = true;
  bool all_read = true;
  for (int i = 0; i < results_->Count(); ++i) {
    OpenBatchFile(i);
    all_read = all_read && results_->At(i).opened;
  }
  in_batch_ = false;
  wait_form_->ShowWaitWindow(false, false);
  UpdateTabTitles();
  PageControl1->setCurrentWidget(results_->parentWidget());
  if (!all_read) Box(MessageBox::kInformation, results_->OpenSummary().toStdString());
  ShowHeldBoxes();
}

void TfmMain::OpenBatchFile(int index) {
  wait_form_->SetProgress(index + 1, results_->Count());
  batch_message_.clear();
  batch_file_shown_ = false;
  workflow_->OpenFiles({results_->At(index).file});
  if (batch_file_shown_) {
    results_->Opened(index, HasSignature(workflow_->GetInventory()));
  } else {
    results_->NotRead(index, batch_message_.empty() ? kNoPasswordReason : batch_message_);
  }
}

// The batch stays: the pages show the chosen file, the remove still cleans them all.
void TfmMain::OpenChosenRow(int index) {
  if (in_batch_) return;
  RunAction([this, file = results_->At(index).file] {
    ForgetFullView();
    workflow_->OpenFiles({file});
    UpdateTabTitles();
  });
}

bool TfmMain::NothingLeftToRemove(bool all) const {
  if (loaded_file_ != workflow_->CurrentFileName()) return false;
  const std::vector<MetadataFinding>& found = workflow_->GetInventory().findings;
  return std::none_of(found.begin(), found.end(), [all](const MetadataFinding& finding) {
    return finding.kind == "xmp" || finding.removal == Removal::kByRewrite ||
           (all && finding.removal == Removal::kWithAll);
  });
}

// The file is read again after the remove, behind its message: the pages then show
// what is left in it.
void TfmMain::RemoveCurrent(RemoveRequest request) {
  const std::string file = workflow_->CurrentFileName();
  if (file.empty()) {
    Box(MessageBox::kInformation, kNoFileMessage);
    return;
  }
  if (NothingLeftToRemove(request.all)) {
    Box(MessageBox::kInformation, Described(kNothingLeftMessage));
    return;
  }
  if (HasSignature(workflow_->GetInventory())) {
    if (!AskBreakSignature(file)) return;
    request.break_signatures = true;
  }
  ++holding_boxes_;
  if (workflow_->RemoveMetadata(std::string(), request) == RemoveOutcome::kFinished) {
    ForgetFullView();
    workflow_->OpenFiles({file});
  }
  --holding_boxes_;
  UpdateTabTitles();
  ShowHeldBoxes();
}

// A file a remove of this batch cleaned is not cleaned again unless the remove takes
// more now; the file shown is read again afterwards.
void TfmMain::RemoveBatch(const RemoveRequest& request) {
  bool any = false;
  for (int i = 0; i < results_->Count(); ++i) {
    any = any || (results_->At(i).opened && results_->NeedsRemove(i, request.all));
  }
  if (!any) {
    Box(MessageBox::kInformation, kBatchCleanedMessage);
    return;
  }
  wait_form_->ShowWaitWindow(true, false);
  in_batch_ = true;
  for (int i = 0; i < results_->Count(); ++i) RemoveBatchFile(i, request);
  in_batch_ = false;
  wait_form_->ShowWaitWindow(false, false);
  PageControl1->setCurrentWidget(results_->parentWidget());
  ++holding_boxes_;
  Box(MessageBox::kInformation, results_->RemoveSummary().toStdString());
  if (const std::string current = workflow_->CurrentFileName(); !current.empty()) {
    ForgetFullView();
    workflow_->OpenFiles({current});
  }
  --holding_boxes_;
  UpdateTabTitles();
  ShowHeldBoxes();
}

void TfmMain::RemoveBatchFile(int index, RemoveRequest request) {
  const BatchResults::Entry& entry = results_->At(index);
  if (!entry.opened) return;  // its row keeps the reason it did not open
  if (!results_->NeedsRemove(index, request.all)) {
    results_->AlreadyCleaned(index);
    return;
  }
  wait_form_->SetProgress(index + 1, results_->Count());
  if (entry.signed_file) {
    if (!AskBreakSignature(entry.file)) {
      results_->KeptSigned(index);
      return;
    }
    request.break_signatures = true;
  }
  RemoveReport report;
  batch_message_.clear();
  if (workflow_->ClearXmpAndSave(entry.file, entry.file, request, &report)) {
    results_->Cleaned(index, report);
    return;
  }
  std::string reason = workflow_->PdfEngine().LastFailure();
  if (reason.empty() && !report.notes.empty()) reason = report.notes.front();
  if (reason.empty()) reason = batch_message_.empty() ? kNotWrittenReason : batch_message_;
  results_->NotCleaned(index, reason);
}

// The question comes without the wait window over it; the wait window returns for the
// work that follows.
bool TfmMain::AskBreakSignature(const std::string& file) {
  const bool waiting = wait_form_->isVisible();
  if (waiting) wait_form_->ShowWaitWindow(false, false);
  const QString text =
      QStringLiteral("%1 is digitally signed: removing its metadata breaks its digital "
                     "signature.\n\nClean it anyway?")
          .arg(QFileInfo(FromFileName(file)).fileName());
  const bool yes = MessageBox::Question(this, text, QStringLiteral("Clean Anyway"));
  if (waiting) wait_form_->ShowWaitWindow(true, false);
  return yes;
}

}  // namespace ostrinel
