#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "PasswordSource.h"
#include "WorkflowView.h"

namespace ostrinel {

// The workflow's view on a terminal: messages go to err, prefixed with the file being
// worked on; the wait window becomes a progress line on err when asked for; the
// full-view file is read back so the command can print the packet.
class CliView : public WorkflowView {
 public:
  // err must outlive the view. full_view_folder is where the full-view file goes.
  CliView(std::ostream& err, std::string full_view_folder, bool show_progress)
      : err_(err), folder_(std::move(full_view_folder)), show_progress_(show_progress) {}

  // Starts the work on one file: later messages name it; the packet is forgotten.
  void BeginFile(const std::string& name);
  // Removes the progress line, if one is shown.
  void EndProgress();
  // Where AskPassword takes passwords from; nil: nowhere. Not owned; must outlive the
  // view's use.
  void SetPasswordSource(PasswordSource* source) { passwords_ = source; }

  // The messages shown for the current file, in order.
  const std::vector<std::string>& Messages() const { return messages_; }
  // The full-view file's bytes as the last open left them.
  const std::string& Packet() const { return packet_; }

  void ShowMessage(const std::string& text) override;
  void ShowErrorReport(const std::string& text) override { ShowMessage(text); }
  void ShowWaitWindow() override {}
  void SetWaitProgress(int number, int count) override;
  void CloseWaitWindow() override {}
  void SetFileNameBox(const std::string& name) override { file_ = name; }
  void SuspendSummaryPainting() override {}
  void ResumeSummaryPainting() override {}
  void SummaryRowsChanged(const Summary&) override {}
  void SummaryRowChanged(int, const SummaryRow&) override {}
  std::string FullViewFolder() override { return folder_; }
  void ShowFullView(const std::string& path) override;
  PasswordAnswer AskPassword(const std::string& name, bool again,
                             std::string* password) override;
  // Printed like a message, but not one of Messages().
  void ShowLoadNote(const std::string& text) override;

 private:
  std::ostream& err_;
  std::string folder_;
  bool show_progress_;
  bool progress_shown_ = false;
  std::string file_;
  std::vector<std::string> messages_;
  std::string packet_;
  PasswordSource* passwords_ = nullptr;
};

}  // namespace ostrinel
