#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Inventory.h"
#include "MetadataEngine.h"
#include "RemoveReport.h"
#include "Summary.h"
#include "SummaryView.h"
#include "WorkflowView.h"
#include "XmpSummaryReader.h"

namespace ostrinel {

// The messages the workflow shows, and the texts of its full view.
inline constexpr std::string_view kCantGetMetadataMessage = "Can't get metadata information!";
inline constexpr std::string_view kClearFinishedMessage = "Clear Metadata Information Finished!";
inline constexpr std::string_view kClearErrorMessage = "Clear Metadata Information Error!";
inline constexpr std::string_view kPasswordNeededMessage = "This file needs a password!";
inline constexpr std::string_view kWrongPasswordMessage = "The password is wrong!";
// Passwords asked for one file before the workflow gives up on it.
inline constexpr int kMaxPasswordAttempts = 3;
// A packet that would decode to more than the engine reads (16 MiB) is refused.
inline constexpr std::string_view kXmpTooLargeMessage =
    "The XMP metadata is larger than 16 MiB; it is not read.";
// A remove of a digitally signed file without RemoveRequest::break_signatures.
inline constexpr std::string_view kSignedFileMessage =
    "The file is digitally signed; removing its metadata would break the signature. Use "
    "--break-signatures to clean it anyway.";
// A dry run's message for such a file: kSignedFileMessage follows it.
inline constexpr std::string_view kWouldBeRefusedPrefix = "would be refused: ";
// Notes beside the remove's message.
inline constexpr std::string_view kSignatureBrokenNote =
    "The file was digitally signed; its signature is no longer valid.";
inline constexpr std::string_view kOwnerNotKeptNote =
    "The owner and group of the file could not be kept: it now belongs to you.";
// A user other than root cannot give a file away, but keeps a group they are in.
inline constexpr std::string_view kGroupKeptNote =
    "The owner of the file could not be kept: it now belongs to you; its group was kept.";
inline constexpr std::string_view kOwnerKeptNote =
    "The group of the file could not be kept: it now has your group; its owner was kept.";
// The replaced file is gone from this name only; its other names are not known.
inline constexpr std::string_view kOtherLinksNote =
    "The file has other names (hard links); they still hold the old content with its "
    "metadata.";
inline constexpr std::string_view kApplicationTitle = "Ostrinel";
inline constexpr std::string_view kNoMetadataText = "<none-metadata/>";
inline constexpr std::string_view kFullViewFileName = "tempmeta.xml";
// The open dialog's filter: a description and the pattern, separated by "|".
inline constexpr std::string_view kOpenDialogFilter = "PDF Files(*.pdf)|*.pdf";

// How the open of one file ended.
struct OpenResult {
  enum Outcome {
    kOpened,     // summary and full view show the file
    kNotLoaded,  // the engine did not load it (or it needs a password that was not
                 // given); the message shown is in error: kCantGetMetadataMessage and
                 // the engine's reason, or the password's message
    kCancelled,  // a password was asked for and the user cancelled; nothing was shown
    kFailed,     // the packet could not be read or shown; error tells why
  };
  Outcome outcome = kOpened;
  std::string error;
};

// How a remove ended.
enum class RemoveOutcome {
  kNothingToDo,  // no current file; nothing was shown
  kFinished,     // the metadata was emptied and the file written
  kFailed,       // the error message was shown; nothing was written
};

// The tool's own work, apart from the windows: opening PDF files to show their XMP
// metadata (a summary of 13 properties and the full packet), and removing that
// metadata by writing the file again. Everything is shown through the view, and the
// engine is the only way to the PDF files. Not thread-safe; one thread drives it.
class MetadataWorkflow : private SummaryView {
 public:
  // view must outlive the workflow.
  MetadataWorkflow(std::unique_ptr<MetadataEngine> engine, WorkflowView& view);
  MetadataWorkflow(const MetadataWorkflow&) = delete;
  MetadataWorkflow& operator=(const MetadataWorkflow&) = delete;

  // Files confirmed in the open dialog: each becomes the current file and is opened,
  // in order, with the wait window up. An open that fails with an error ends the
  // batch; the error is then reported once the wait window is closed.
  void OpenFiles(const std::vector<std::string>& names);

  // Files dropped on the window, in drop order: like OpenFiles for the names that end
  // in ".pdf" (in any case) and are no directories; the others are skipped silently.
  void HandleDroppedFiles(const std::vector<std::string>& names);

  // Empties the XMP metadata of the current file (with request.all, removes every kind
  // of metadata the engine can remove, the information dictionary among them; with
  // request.attachments, the attachments too) and writes the file over itself, or to
  // output when that is not empty. A packet that claims PDF/A or PDF/UA is replaced by
  // one holding only those claims. The written file is loaded again and must pass the
  // check before it takes the place of the target. On success the summary rows are
  // deleted and there is no current file any more; LastRemoveReport tells what went
  // and what stayed.
  RemoveOutcome RemoveMetadata(const std::string& output = std::string(),
                               const RemoveRequest& request = RemoveRequest());

  // What a remove of the file name would take away and leave, worked out on a loaded
  // copy; nothing is written and nothing shown but the message for a file that does not
  // load. False when it does not load.
  bool PlanRemove(const std::string& name, const RemoveRequest& request, RemoveReport* report);

  // The open of one file, with one load: summary, full view, inventory.
  OpenResult OpenPdfFile(const std::string& name);
  // The summary becomes one row per summary item, with empty values.
  void ResetSummary();
  // Hands text (or kNoMetadataText when it is empty) to the view's full view (see
  // WorkflowView::ShowFullViewText). False, with *error set, when it cannot be shown.
  bool ShowFullMetadata(const std::string& text, std::string* error);
  // The file's XMP packet cleaned for display (see CleanXmpText); empty when the file
  // does not load or has none, or its packet is too large to read.
  std::string ReadXmpText(const std::string& name);
  // Loads name, takes away what request asks for and saves the document to output,
  // verified. No mode is changed on the way: the new file takes the old one's mode,
  // owner (else group) and access control as it replaces it. False when any step
  // fails; nothing is written when the metadata cannot be changed or the written file
  // fails its check.
  bool ClearXmpAndSave(const std::string& name, const std::string& output,
                       const RemoveRequest& request = RemoveRequest(),
                       RemoveReport* report = nullptr);

  const RemoveReport& LastRemoveReport() const { return last_report_; }
  const Inventory& GetInventory() const { return inventory_; }

  // The file last taken for opening: the one a remove acts on.
  const std::string& CurrentFileName() const { return current_file_name_; }
  void SetCurrentFileName(const std::string& name) { current_file_name_ = name; }

  const Summary& GetSummary() const { return summary_; }
  MetadataEngine& PdfEngine() { return *engine_; }

 private:
  // How the password questions of one load ended.
  enum class PasswordOutcome { kNone, kMissing, kWrong, kCancelled };

  // Loads name, asking the view for a password while the file needs one, and answers
  // the engine's answer; *outcome tells whether a password is still missing.
  int LoadAskingPassword(const std::string& name, PasswordOutcome* outcome);
  // The message for a password outcome; empty for kNone and kCancelled.
  static std::string PasswordMessage(PasswordOutcome outcome);
  // The message of a load that failed: the password's, else kCantGetMetadataMessage
  // and the engine's reason.
  std::string LoadFailureMessage();
  // Shows the notes of the last load (what it mended or warns of).
  void ShowLoadNotes();

  // The summary reader reports through these.
  void ShowMessage(const std::string& text) override;
  void SummaryRowChanged(int row) override;

  void OpenBatch(const std::vector<std::string>& names);
  void BlankSummaryRows();
  // Takes away what request asks for from the selected document; fills report.
  bool RemoveFromLoaded(const std::string& name, const RemoveRequest& request,
                        RemoveReport* report);

  std::unique_ptr<MetadataEngine> engine_;
  WorkflowView& view_;
  Summary summary_;
  XmpSummaryReader reader_;
  std::string current_file_name_;
  Inventory inventory_;
  RemoveReport last_report_;
  // How the password questions of the last open or remove ended.
  PasswordOutcome password_outcome_ = PasswordOutcome::kNone;
};

}  // namespace ostrinel
