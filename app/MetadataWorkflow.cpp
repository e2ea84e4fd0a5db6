#include "MetadataWorkflow.h"

#include <utility>

#include "CleanXmpText.h"
#include "FileOperations.h"
#include "FullViewFolder.h"

namespace ostrinel {
namespace {

// Case is ignored: "b.PDF" is as much a PDF file as "a.pdf".
bool IsPdfName(const std::string& name) {
  std::string extension = GetFileExtension(name);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension == "pdf";
}

}  // namespace

MetadataWorkflow::MetadataWorkflow(std::unique_ptr<MetadataEngine> engine, WorkflowView& view)
    : engine_(std::move(engine)), view_(view), reader_(summary_, *this) {}

void MetadataWorkflow::OpenFiles(const std::vector<std::string>& names) {
  OpenBatch(names);
}

void MetadataWorkflow::HandleDroppedFiles(const std::vector<std::string>& names) {
  std::vector<std::string> taken;
  for (const std::string& name : names) {
    if (!IsExistingDirectory(name) && IsPdfName(name)) taken.push_back(name);
  }
  OpenBatch(taken);
}

// The wait window and the held repainting span the whole batch, even when no file is
// taken; the first open that fails with an error ends it. A batch whose every file
// was cancelled at its password question leaves the rows and the current file as
// they were.
void MetadataWorkflow::OpenBatch(const std::vector<std::string>& names) {
  view_.ShowWaitWindow();
  view_.SuspendSummaryPainting();
  const Summary summaryBefore = summary_;
  const std::string fileBefore = current_file_name_;
  BlankSummaryRows();
  OpenResult result;
  bool allCancelled = !names.empty();
  const int count = static_cast<int>(names.size());
  for (int i = 0; i < count && result.outcome != OpenResult::kFailed; ++i) {
    view_.SetWaitProgress(i + 1, count);
    current_file_name_ = names[i];
    view_.SetFileNameBox(names[i]);
    result = OpenPdfFile(names[i]);
    allCancelled = allCancelled && result.outcome == OpenResult::kCancelled;
  }
  if (allCancelled) {
    summary_ = summaryBefore;
    current_file_name_ = fileBefore;
    view_.SetFileNameBox(fileBefore);
    view_.SummaryRowsChanged(summary_);
  }
  view_.ResumeSummaryPainting();
  view_.CloseWaitWindow();
  if (result.outcome == OpenResult::kFailed) view_.ShowErrorReport(result.error);
}

void MetadataWorkflow::BlankSummaryRows() {
  for (SummaryRow& row : summary_.rows) row = SummaryRow();
  view_.SummaryRowsChanged(summary_);
}

OpenResult MetadataWorkflow::OpenPdfFile(const std::string& name) {
  if (!CheckPdfLoads(name)) {
    if (password_outcome_ == PasswordOutcome::kCancelled) return {OpenResult::kCancelled, {}};
    const std::string message = PasswordMessage(password_outcome_);
    view_.ShowMessage(message.empty() ? std::string(kCantGetMetadataMessage) : message);
    return {OpenResult::kNotLoaded, message};
  }
  ResetSummary();
  const std::string text = ReadXmpText(name);
  std::string error;
  if (!text.empty() && !reader_.FillSummary(text, &error)) {
    return {OpenResult::kFailed, "The XMP metadata is not well-formed XML: " + error};
  }
  if (!ShowFullMetadata(text, &error)) return {OpenResult::kFailed, error};
  return {OpenResult::kOpened, std::string()};
}

void MetadataWorkflow::ResetSummary() {
  view_.SuspendSummaryPainting();
  summary_.Reset();
  view_.SummaryRowsChanged(summary_);
  view_.ResumeSummaryPainting();
}

bool MetadataWorkflow::ShowFullMetadata(const std::string& text, std::string* error) {
  const std::string folder = view_.FullViewFolder();
  if (!CreatePrivateFolder(folder, error)) return false;
  const std::string path = folder + "/" + std::string(kFullViewFileName);
  if (!WriteTextFile(text.empty() ? std::string(kNoMetadataText) : text, path, error)) {
    return false;
  }
  view_.ShowFullView(path);
  return true;
}

// Each load below is released as soon as its answer or its packet is taken, so
// memory does not grow with the number of files opened.
bool MetadataWorkflow::CheckPdfLoads(const std::string& name) {
  const int answer = LoadAskingPassword(name, &password_outcome_);
  engine_->ReleaseDocuments();
  ShowLoadNotes();
  return answer == 1 && password_outcome_ == PasswordOutcome::kNone;
}

// The password stays with the engine, so the later loads of the same open or remove,
// and a remove after the open, need not ask again.
int MetadataWorkflow::LoadAskingPassword(const std::string& name, PasswordOutcome* outcome) {
  *outcome = PasswordOutcome::kNone;
  int answer = engine_->LoadFromFile(name);
  bool again = false;
  for (int attempt = 0; engine_->LastLoadNeedsPassword(); ++attempt) {
    std::string password;
    const WorkflowView::PasswordAnswer given =
        attempt < kMaxPasswordAttempts ? view_.AskPassword(name, again, &password)
                                       : WorkflowView::PasswordAnswer::kUnavailable;
    if (given != WorkflowView::PasswordAnswer::kGiven) {
      *outcome = given == WorkflowView::PasswordAnswer::kCancelled ? PasswordOutcome::kCancelled
                 : again                                           ? PasswordOutcome::kWrong
                                                                   : PasswordOutcome::kMissing;
      return answer;
    }
    engine_->ReleaseDocuments();
    engine_->SetOpenPassword(password);
    answer = engine_->LoadFromFile(name);
    again = true;
  }
  return answer;
}

std::string MetadataWorkflow::PasswordMessage(PasswordOutcome outcome) {
  if (outcome == PasswordOutcome::kMissing) return std::string(kPasswordNeededMessage);
  if (outcome == PasswordOutcome::kWrong) return std::string(kWrongPasswordMessage);
  return std::string();
}

void MetadataWorkflow::ShowLoadNotes() {
  for (const std::string& note : engine_->LastLoadNotes()) view_.ShowLoadNote(note);
}

std::string MetadataWorkflow::ReadXmpText(const std::string& name) {
  std::string packet;
  if (engine_->LoadFromFile(name) == 1) packet = engine_->GetXMPMetadata();
  engine_->ReleaseDocuments();
  return CleanXmpText(packet);
}

bool MetadataWorkflow::ClearXmpAndSave(const std::string& name, const std::string& output) {
  bool ok = false;
  // A document whose metadata cannot be changed is not written: the file would keep
  // the metadata while the remove reported success.
  const int answer = LoadAskingPassword(name, &password_outcome_);
  ShowLoadNotes();
  if (answer == 1 && password_outcome_ == PasswordOutcome::kNone &&
      engine_->SetXMPMetadata(std::string()) == 1) {
    ClearFileAttributes(output);
    ok = engine_->SaveToFile(output) > 0;
  }
  engine_->ReleaseDocuments();
  return ok;
}

RemoveOutcome MetadataWorkflow::RemoveMetadata(const std::string& output) {
  if (current_file_name_.empty()) return RemoveOutcome::kNothingToDo;
  view_.ShowWaitWindow();
  const bool ok = ClearXmpAndSave(current_file_name_, output.empty() ? current_file_name_ : output);
  if (ok) {
    view_.ShowMessage(std::string(kClearFinishedMessage));
    summary_.rows.clear();
    view_.SummaryRowsChanged(summary_);
    current_file_name_.clear();
  } else if (password_outcome_ != PasswordOutcome::kCancelled) {
    const std::string message = PasswordMessage(password_outcome_);
    view_.ShowMessage(message.empty() ? std::string(kClearErrorMessage) : message);
  }
  view_.CloseWaitWindow();
  return ok ? RemoveOutcome::kFinished : RemoveOutcome::kFailed;
}

void MetadataWorkflow::ShowMessage(const std::string& text) {
  view_.ShowMessage(text);
}

void MetadataWorkflow::SummaryRowChanged(int row) {
  view_.SummaryRowChanged(row, summary_.rows[row]);
}

}  // namespace ostrinel
