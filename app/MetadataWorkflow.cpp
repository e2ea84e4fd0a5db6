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
// taken; the first open that fails with an error ends it.
void MetadataWorkflow::OpenBatch(const std::vector<std::string>& names) {
  view_.ShowWaitWindow();
  view_.SuspendSummaryPainting();
  BlankSummaryRows();
  OpenResult result;
  const int count = static_cast<int>(names.size());
  for (int i = 0; i < count && result.outcome != OpenResult::kFailed; ++i) {
    view_.SetWaitProgress(i + 1, count);
    current_file_name_ = names[i];
    view_.SetFileNameBox(names[i]);
    result = OpenPdfFile(names[i]);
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
    view_.ShowMessage(std::string(kCantGetMetadataMessage));
    return {OpenResult::kNotLoaded, std::string()};
  }
  ResetSummary();
  std::string text;
  if (!ReadXmpText(name, &text)) return {OpenResult::kFailed, std::string(kXmpTooLargeMessage)};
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
  const int answer = engine_->LoadFromFile(name);
  engine_->ReleaseDocuments();
  return answer == 1;
}

std::string MetadataWorkflow::ReadXmpText(const std::string& name) {
  std::string text;
  ReadXmpText(name, &text);
  return text;
}

bool MetadataWorkflow::ReadXmpText(const std::string& name, std::string* text) {
  std::string packet;
  bool read = true;
  if (engine_->LoadFromFile(name) == 1) read = engine_->ReadXMPMetadata(packet) == 1;
  engine_->ReleaseDocuments();
  *text = CleanXmpText(packet);
  return read;
}

// A packet too large to read is refused here as in the open, so a file with a packet
// that inflates without end gets the same answer from both commands.
bool MetadataWorkflow::ClearXmpAndSave(const std::string& name, const std::string& output,
                                       std::vector<std::string>* notes) {
  bool ok = false;
  std::string packet;
  if (engine_->LoadFromFile(name) == 1) {
    if (engine_->ReadXMPMetadata(packet) != 1) {
      if (notes != nullptr) notes->emplace_back(kXmpTooLargeMessage);
    } else if (engine_->SetXMPMetadata(std::string()) == 1) {
      // A document whose metadata cannot be changed is not written: the file would
      // keep the metadata while the remove reported success.
      ClearFileAttributes(output);
      // A save puts a new file in place of this name; other names keep the old one.
      const bool otherNames = HardLinkCount(output) > 1;
      ok = engine_->SaveToFile(output) > 0;
      if (ok && otherNames && notes != nullptr) notes->emplace_back(kOtherLinksNote);
      if (ok && !engine_->LastSaveKeptOwner() && notes != nullptr) {
        notes->emplace_back(kOwnerNotKeptNote);
      }
    }
  }
  engine_->ReleaseDocuments();
  return ok;
}

RemoveOutcome MetadataWorkflow::RemoveMetadata(const std::string& output) {
  if (current_file_name_.empty()) return RemoveOutcome::kNothingToDo;
  view_.ShowWaitWindow();
  std::vector<std::string> notes;
  const bool ok =
      ClearXmpAndSave(current_file_name_, output.empty() ? current_file_name_ : output, &notes);
  if (ok) {
    view_.ShowMessageWithNotes(std::string(kClearFinishedMessage), notes);
    summary_.rows.clear();
    view_.SummaryRowsChanged(summary_);
    current_file_name_.clear();
  } else {
    view_.ShowMessageWithNotes(std::string(kClearErrorMessage), notes);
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
