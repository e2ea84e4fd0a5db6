#include "CliView.h"

#include "StopSignals.h"
#include "TerminalText.h"
#include "support/VovovODEStopRequest.h"

namespace ostrinel {

void CliView::BeginFile(const std::string& name) {
  file_ = name;
  messages_.clear();
  packet_.clear();
  inventory_ = Inventory();
  report_ = RemoveReport();
}

// Messages quote names and values from the file; they are one line each, so all of
// a message goes through TerminalText.
void CliView::ShowMessage(const std::string& text) {
  messages_.push_back(text);
  if (!quiet_) err_ << TerminalText(file_) << ": " << TerminalText(text) << '\n';
}

// The question takes the stop signals on this thread while it waits, so that Ctrl-C
// ends the wait on the terminal; no question starts once a stop was asked for.
WorkflowView::PasswordAnswer CliView::AskPassword(const std::string& name, bool again,
                                                  std::string* password) {
  if (passwords_ == nullptr) return PasswordAnswer::kUnavailable;
  const StopSignalsHere signals_here;
  if (StopRequested()) return PasswordAnswer::kCancelled;
  const PasswordAnswer answer = passwords_->Next(name, again, password);
  if (!StopRequested()) return answer;
  password->clear();
  return PasswordAnswer::kCancelled;
}

void CliView::ShowLoadNote(const std::string& text) {
  if (!quiet_) err_ << TerminalText(file_) << ": " << TerminalText(text) << '\n';
}

}  // namespace ostrinel
