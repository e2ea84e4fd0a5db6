#pragma once

#include <string>
#include <vector>

#include "Inventory.h"
#include "RemoveReport.h"
#include "Summary.h"

namespace ostrinel {

// Everything the metadata workflow shows or asks of the window around it. Calls come
// from the thread that drives the workflow, one at a time.
class WorkflowView {
 public:
  virtual ~WorkflowView() = default;

  // An information box with one OK button, titled with the application title; returns
  // once it is dismissed.
  virtual void ShowMessage(const std::string& text) = 0;
  // A message with notes beside it: facts about the work just done that the user
  // should know, each one sentence. The window shows them with the message; by
  // default each note follows the message as a message of its own.
  virtual void ShowMessageWithNotes(const std::string& text, const std::vector<std::string>& notes) {
    ShowMessage(text);
    for (const std::string& note : notes) ShowMessage(note);
  }
  // The general error report for an error that ended the open of a batch of files.
  virtual void ShowErrorReport(const std::string& text) = 0;

  // The wait window, without a Cancel button. While it is up, SetWaitProgress names the
  // file being worked on: number (1-based) of count.
  virtual void ShowWaitWindow() = 0;
  virtual void SetWaitProgress(int number, int count) = 0;
  virtual void CloseWaitWindow() = 0;

  // The file-name box shows name.
  virtual void SetFileNameBox(const std::string& name) = 0;

  // Repainting of the summary list is held from Suspend until the matching Resume;
  // pairs nest.
  virtual void SuspendSummaryPainting() = 0;
  virtual void ResumeSummaryPainting() = 0;
  // The rows as a whole changed (blanked, deleted or replaced); summary holds them now.
  virtual void SummaryRowsChanged(const Summary& summary) = 0;
  // Only row `index` changed; it now holds row.
  virtual void SummaryRowChanged(int index, const SummaryRow& row) = 0;

  // The document information and the other findings of the file opened last changed:
  // after each open that loaded a file, and emptied after a successful remove.
  virtual void InventoryChanged(const Inventory& inventory) = 0;
  // What a remove that succeeded took away and left behind; called before the finished
  // message, so that a window can name in it what was left.
  virtual void NoteRemoveReport(const RemoveReport& report) = 0;

  // The full packet of the file just opened, for the full view (kNoMetadataText when
  // the file has none). False, with *error set to why, when it cannot be shown; the
  // open then fails with that error. The view decides where the text goes: by default
  // it is written as the full-view file in FullViewFolder() (see FullViewFile.h) and
  // that file is shown through ShowFullView; a view that keeps the text in memory
  // overrides this and needs neither.
  virtual bool ShowFullViewText(const std::string& text, std::string* error);
  // The folder of the full-view file (made when missing, and checked to be the
  // user's own), and the request to show that file, by its path, as rendered XML.
  virtual std::string FullViewFolder() { return std::string(); }
  virtual void ShowFullView(const std::string& /*path*/) {}

  // Asks for the password of the file named name, which needs one; again is true when
  // the password given before for it was wrong. A view never keeps, logs or shows the
  // password it gives.
  enum class PasswordAnswer {
    kGiven,        // *password holds the password to try
    kCancelled,    // the user declined: the open or remove ends without a message
    kUnavailable,  // there is no (further) password to give
  };
  virtual PasswordAnswer AskPassword(const std::string& /*name*/, bool /*again*/,
                                     std::string* /*password*/) {
    return PasswordAnswer::kUnavailable;
  }
  // A note of what the load of a file mended or warns of ("repaired: ..."), once per
  // file opened or cleaned.
  virtual void ShowLoadNote(const std::string& /*text*/) {}
};

}  // namespace ostrinel
