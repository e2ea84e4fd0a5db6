#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "RunFolder.h"
#include "WorkflowView.h"

namespace ostrinel {

// The workflow's view on a terminal: messages go to err, prefixed with the file being
// worked on; the full-view file goes to a folder of the view's own and is read back so
// the command can print the packet. Each worker of a batch has its own view.
class CliView : public WorkflowView {
 public:
  // err must outlive the view. The view's full-view folder is made below
  // full_view_base on first use and removed with the view.
  CliView(std::ostream& err, std::string full_view_base)
      : err_(err), folder_(std::move(full_view_base)) {}

  // Starts the work on one file: later messages name it; the packet is forgotten.
  void BeginFile(const std::string& name);
  // While quiet, messages are kept (see Messages) but not written to err.
  void SetQuiet(bool quiet) { quiet_ = quiet; }

  // The messages shown for the current file, in order.
  const std::vector<std::string>& Messages() const { return messages_; }
  // The full-view file's bytes as the last open left them.
  const std::string& Packet() const { return packet_; }

  void ShowMessage(const std::string& text) override;
  void ShowErrorReport(const std::string& text) override { ShowMessage(text); }
  void ShowWaitWindow() override {}
  void SetWaitProgress(int, int) override {}
  void CloseWaitWindow() override {}
  void SetFileNameBox(const std::string& name) override { file_ = name; }
  void SuspendSummaryPainting() override {}
  void ResumeSummaryPainting() override {}
  void SummaryRowsChanged(const Summary&) override {}
  void SummaryRowChanged(int, const SummaryRow&) override {}
  std::string FullViewFolder() override { return folder_.Path(); }
  void ShowFullView(const std::string& path) override;

 private:
  std::ostream& err_;
  RunFolder folder_;
  bool quiet_ = false;
  std::string file_;
  std::vector<std::string> messages_;
  std::string packet_;
};

}  // namespace ostrinel
