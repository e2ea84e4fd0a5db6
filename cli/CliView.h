#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "PasswordSource.h"
#include "WorkflowView.h"

namespace ostrinel {

// The workflow's view on a terminal: messages go to err, prefixed with the file being
// worked on; the full packet is kept in memory for the command to print, and no file
// is written for it. Each worker of a batch has its own view.
class CliView : public WorkflowView {
 public:
  // err must outlive the view.
  explicit CliView(std::ostream& err) : err_(err) {}

  // Starts the work on one file: later messages name it; the packet is forgotten.
  void BeginFile(const std::string& name);
  // Where AskPassword takes passwords from; nil: nowhere. Not owned; must outlive the
  // view's use.
  void SetPasswordSource(PasswordSource* source) { passwords_ = source; }
  // While quiet, messages are kept (see Messages) but not written to err.
  void SetQuiet(bool quiet) { quiet_ = quiet; }

  // The messages shown for the current file, in order.
  const std::vector<std::string>& Messages() const { return messages_; }
  // The full packet as the last open showed it (kNoMetadataText for none).
  const std::string& Packet() const { return packet_; }
  // The inventory of the last open.
  const Inventory& GetInventory() const { return inventory_; }
  // What the last remove that succeeded took away and left.
  const RemoveReport& LastRemoveReport() const { return report_; }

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
  void InventoryChanged(const Inventory& inventory) override { inventory_ = inventory; }
  void NoteRemoveReport(const RemoveReport& report) override { report_ = report; }
  bool ShowFullViewText(const std::string& text, std::string* /*error*/) override {
    packet_ = text;
    return true;
  }
  // A question that a stop request ends (see StopSignals.h) is a cancelled one: the
  // file ends without a message that would blame it.
  PasswordAnswer AskPassword(const std::string& name, bool again, std::string* password) override;
  // Printed like a message (not while quiet), but not one of Messages().
  void ShowLoadNote(const std::string& text) override;

 private:
  std::ostream& err_;
  bool quiet_ = false;
  std::string file_;
  std::vector<std::string> messages_;
  std::string packet_;
  Inventory inventory_;
  RemoveReport report_;
  PasswordSource* passwords_ = nullptr;
};

}  // namespace ostrinel
