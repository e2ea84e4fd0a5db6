#include "MetadataWorkflow.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <utility>

#include "CleanXmpText.h"
#include "ConformanceClaims.h"
#include "ExtendedAttributes.h"
#include "FileOperations.h"
#include "KeptClaims.h"
#include "PdfDateStamp.h"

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

// The places of the attachments a remove takes out: what else is found there (the
// attachment's own dates) goes with them.
std::vector<std::string> AttachmentPlaces(const std::vector<MetadataFinding>& found,
                                          const RemoveRequest& request) {
  std::vector<std::string> places;
  for (const MetadataFinding& finding : found) {
    if (request.attachments && finding.removal == Removal::kWithAttachments) {
      places.push_back(finding.where);
    }
  }
  return places;
}

// Sorts found into what the remove takes away and what it leaves. The catalog packet
// always goes (replaced by the claims, if any); what every rewrite drops goes too.
void SplitFindings(const std::vector<MetadataFinding>& found, const RemoveRequest& request,
                   RemoveReport* report) {
  const std::vector<std::string> attachments = AttachmentPlaces(found, request);
  for (const MetadataFinding& finding : found) {
    const bool goes =
        finding.kind == "xmp" || finding.removal == Removal::kByRewrite ||
        (request.all && finding.removal == Removal::kWithAll) ||
        std::find(attachments.begin(), attachments.end(), finding.where) != attachments.end();
    (goes ? report->removed : report->left).push_back(finding);
  }
}

bool Contains(const std::vector<std::string>& kinds, const std::string& kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// A signed file: one whose inventory lists a signature, which any rewrite breaks.
bool HasSignature(const std::vector<MetadataFinding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const MetadataFinding& finding) { return finding.kind == "signature"; });
}

// What the remove writes back so that the file keeps its claims. The dictionary is read
// only when a --all remove takes it or a PDF/A packet must agree with it.
KeptClaims ClaimsToKeep(MetadataEngine& engine, const std::string& packet, bool all) {
  const std::vector<XmpProperty> claims = ConformanceClaims(packet);
  std::vector<InformationEntry> information;
  if (all || ClaimsPdfA(claims)) information = engine.GetInformation();
  return KeepClaims(claims, information, all, PdfDateStamp(std::time(nullptr)));
}

// The information findings of the entries the remove sets back stay in the file, and no
// remove takes them.
void KeepInformationFindings(const KeptClaims& kept, RemoveReport* report) {
  std::vector<MetadataFinding> removed;
  for (MetadataFinding& finding : report->removed) {
    const bool set = finding.kind == "info" &&
                     std::any_of(kept.information.begin(), kept.information.end(),
                                 [&](const InformationEntry& entry) {
                                   return finding.detail.starts_with(entry.key + ": ");
                                 });
    if (set) finding.removal = Removal::kNever;
    (set ? report->left : removed).push_back(std::move(finding));
  }
  report->removed = std::move(removed);
}

bool SetInformation(MetadataEngine& engine, const std::vector<InformationEntry>& entries) {
  return std::all_of(entries.begin(), entries.end(), [&](const InformationEntry& entry) {
    return engine.SetInformationEntry(entry) == 1;
  });
}

// The kinds that the written file must not hold: those the engine removed wholly. A
// claims packet is checked as the packet itself, which must be the one written.
std::vector<std::string> AbsentKinds(const RemoveReport& report) {
  std::vector<std::string> kept;
  for (const MetadataFinding& finding : report.left) kept.push_back(finding.kind);
  if (report.claims_kept) kept.push_back("xmp");
  std::vector<std::string> absent;
  for (const MetadataFinding& finding : report.removed) {
    const bool removedWholly =
        finding.removal == Removal::kWithAll || finding.removal == Removal::kWithAttachments;
    if (!removedWholly || Contains(kept, finding.kind) || Contains(absent, finding.kind)) {
      continue;
    }
    absent.push_back(finding.kind);
  }
  return absent;
}

// The message for a file the engine stopped reading after it loaded (its decode budget
// ran out): kCantGetMetadataMessage and the engine's reason; empty while the engine
// gives none.
std::string RefusalMessage(MetadataEngine& engine) {
  const std::string reason = engine.LastFailure();
  return reason.empty() ? std::string() : std::string(kCantGetMetadataMessage) + " " + reason;
}

// The note for a save that could not keep both the owner and the group of the file
// it replaced: which of them stayed shows in the file before and after.
std::string_view OwnershipNote(const std::optional<FileOwner>& before,
                               const std::optional<FileOwner>& after) {
  if (before && after && before->gid == after->gid) return kGroupKeptNote;
  if (before && after && before->uid == after->uid) return kOwnerKeptNote;
  return kOwnerNotKeptNote;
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

// The inventory goes with the rows: what is left blank shows no other file's findings.
void MetadataWorkflow::BlankSummaryRows() {
  for (SummaryRow& row : summary_.rows) row = SummaryRow();
  view_.SummaryRowsChanged(summary_);
  inventory_ = Inventory();
  view_.InventoryChanged(inventory_);
}

// One load gives the packet and the inventory; the document is released before the
// packet is parsed, so memory does not grow with the number of files opened.
OpenResult MetadataWorkflow::OpenPdfFile(const std::string& name) {
  const int answer = LoadAskingPassword(name, &password_outcome_);
  ShowLoadNotes();
  if (answer != 1 || password_outcome_ != PasswordOutcome::kNone) {
    engine_->ReleaseDocuments();
    if (password_outcome_ == PasswordOutcome::kCancelled) return {OpenResult::kCancelled, {}};
    const std::string message = LoadFailureMessage();
    view_.ShowMessage(message);
    return {OpenResult::kNotLoaded, message};
  }
  ResetSummary();
  std::string packet;
  if (engine_->ReadXMPMetadata(packet) != 1) {
    engine_->ReleaseDocuments();
    if (std::string refusal = RefusalMessage(*engine_); !refusal.empty()) {
      view_.ShowMessage(refusal);
      return {OpenResult::kNotLoaded, refusal};
    }
    return {OpenResult::kFailed, std::string(kXmpTooLargeMessage)};
  }
  const std::string text = CleanXmpText(packet);
  inventory_ = ReadInventory(*engine_, name);
  engine_->ReleaseDocuments();
  if (std::string refusal = RefusalMessage(*engine_); !refusal.empty()) {
    inventory_ = Inventory();
    view_.ShowMessage(refusal);
    return {OpenResult::kNotLoaded, refusal};
  }
  view_.InventoryChanged(inventory_);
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

// The view decides where the text goes: the window writes the full-view file, the
// command line keeps it in memory.
bool MetadataWorkflow::ShowFullMetadata(const std::string& text, std::string* error) {
  return view_.ShowFullViewText(text.empty() ? std::string(kNoMetadataText) : text, error);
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

// The password's message, else the one of a file that cannot be read, followed by
// the engine's reason.
std::string MetadataWorkflow::LoadFailureMessage() {
  const std::string message = PasswordMessage(password_outcome_);
  if (!message.empty()) return message;
  const std::string reason = engine_->LastFailure();
  return std::string(kCantGetMetadataMessage) + (reason.empty() ? "" : " " + reason);
}

void MetadataWorkflow::ShowLoadNotes() {
  for (const std::string& note : engine_->LastLoadNotes()) view_.ShowLoadNote(note);
}

std::string MetadataWorkflow::ReadXmpText(const std::string& name) {
  std::string packet;
  // A packet too large to read comes back empty.
  if (engine_->LoadFromFile(name) == 1) engine_->ReadXMPMetadata(packet);
  engine_->ReleaseDocuments();
  return CleanXmpText(packet);
}

bool MetadataWorkflow::RemoveFromLoaded(const std::string& name, const RemoveRequest& request,
                                        RemoveReport* report) {
  *report = RemoveReport();
  std::string packet;
  // A reason from the engine (its decode budget ran out) follows the remove's message.
  if (engine_->ReadXMPMetadata(packet) != 1) {
    if (engine_->LastFailure().empty()) report->notes.emplace_back(kXmpTooLargeMessage);
    return false;
  }
  std::vector<MetadataFinding> found = engine_->ListFindings();
  if (!engine_->LastFailure().empty()) return false;
  const KeptClaims kept = ClaimsToKeep(*engine_, packet, request.all);
  if (!engine_->LastFailure().empty()) return false;
  for (MetadataFinding& finding : ListExtendedAttributes(name)) found.push_back(finding);
  report->refused_signed = !request.break_signatures && HasSignature(found);
  if (report->refused_signed) return false;
  report->all = request.all;
  report->claims_kept = !kept.packet.empty();
  report->mod_date_set = !request.all && !kept.information.empty();
  SplitFindings(found, request, report);
  KeepInformationFindings(kept, report);
  if (request.attachments && engine_->RemoveAttachments() != 1) return false;
  if (!request.all) {
    return engine_->SetXMPMetadata(kept.packet) == 1 && SetInformation(*engine_, kept.information);
  }
  if (engine_->RemoveAllMetadata() != 1) return false;
  return (kept.packet.empty() || engine_->SetXMPMetadata(kept.packet) == 1) &&
         SetInformation(*engine_, kept.information);
}

bool MetadataWorkflow::ClearXmpAndSave(const std::string& name, const std::string& output,
                                       const RemoveRequest& request, RemoveReport* report) {
  RemoveReport unused;
  if (report == nullptr) report = &unused;
  bool ok = false;
  // A document whose metadata cannot be changed is not written: the file would keep
  // the metadata while the remove reported success. Without the information
  // dictionary there is no /ModDate to stamp: the stamp would bring the dictionary back.
  const int answer = LoadAskingPassword(name, &password_outcome_);
  ShowLoadNotes();
  if (answer == 1 && password_outcome_ == PasswordOutcome::kNone &&
      RemoveFromLoaded(name, request, report)) {
    SaveOptions options;
    options.stamp_mod_date = !request.all && !report->mod_date_set;
    options.verify = true;
    options.absent_kinds = AbsentKinds(*report);
    options.refuse_link_target = request.refuse_link_output;
    // A save puts a new file in place of this name; other names keep the old one.
    const bool otherNames = HardLinkCount(output) > 1;
    const std::optional<FileOwner> owner = OwnerOf(output);
    ok = engine_->SaveToFile(output, options) > 0;
    if (ok && otherNames) report->notes.emplace_back(kOtherLinksNote);
    if (ok && (HasSignature(report->removed) || HasSignature(report->left))) {
      report->notes.emplace_back(kSignatureBrokenNote);
    }
    if (ok && !engine_->LastSaveKeptOwner()) {
      report->notes.emplace_back(OwnershipNote(owner, OwnerOf(output)));
    }
  }
  engine_->ReleaseDocuments();
  return ok;
}

bool MetadataWorkflow::PlanRemove(const std::string& name, const RemoveRequest& request,
                                  RemoveReport* report) {
  const bool loaded = LoadAskingPassword(name, &password_outcome_) == 1 &&
                      password_outcome_ == PasswordOutcome::kNone;
  ShowLoadNotes();
  const bool removable = loaded && RemoveFromLoaded(name, request, report);
  engine_->ReleaseDocuments();
  if (!loaded) view_.ShowMessage(LoadFailureMessage());
  if (loaded && !removable && report->refused_signed) {
    view_.ShowMessage(std::string(kWouldBeRefusedPrefix) + std::string(kSignedFileMessage));
  } else if (loaded && !removable) {
    const std::string reason = engine_->LastFailure();
    view_.ShowMessageWithNotes(
        std::string(kClearErrorMessage) + (reason.empty() ? "" : " " + reason), report->notes);
  }
  return removable;
}

RemoveOutcome MetadataWorkflow::RemoveMetadata(const std::string& output,
                                               const RemoveRequest& request) {
  if (current_file_name_.empty()) return RemoveOutcome::kNothingToDo;
  view_.ShowWaitWindow();
  last_report_ = RemoveReport();
  const bool ok = ClearXmpAndSave(current_file_name_,
                                  output.empty() ? current_file_name_ : output, request,
                                  &last_report_);
  if (ok) {
    view_.NoteRemoveReport(last_report_);
    view_.ShowMessageWithNotes(std::string(kClearFinishedMessage), last_report_.notes);
    summary_.rows.clear();
    view_.SummaryRowsChanged(summary_);
    inventory_ = Inventory();
    view_.InventoryChanged(inventory_);
    current_file_name_.clear();
  } else if (last_report_.refused_signed) {
    view_.ShowMessage(std::string(kSignedFileMessage));
  } else if (password_outcome_ != PasswordOutcome::kCancelled) {
    // The engine's reason follows the message: why the file could not be read or
    // written ("/a/x.pdf: Permission denied").
    const std::string message = PasswordMessage(password_outcome_);
    const std::string reason = engine_->LastFailure();
    const std::string error =
        std::string(kClearErrorMessage) + (reason.empty() ? "" : " " + reason);
    view_.ShowMessageWithNotes(message.empty() ? error : message, last_report_.notes);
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
