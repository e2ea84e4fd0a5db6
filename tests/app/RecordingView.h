#pragma once

// A WorkflowView that keeps what the window would show and logs each call in order.

#include <string>
#include <utility>
#include <vector>

#include "WorkflowView.h"

namespace ostrinel::testing {

class RecordingView : public WorkflowView {
 public:
  explicit RecordingView(std::string folder) : folder_(std::move(folder)) {}

  void ShowMessage(const std::string& text) override { Log("message " + text); }
  void ShowErrorReport(const std::string& text) override { Log("error " + text); }
  void ShowWaitWindow() override {
    wait_window_up = true;
    Log("wait");
  }
  void SetWaitProgress(int number, int count) override {
    Log("progress " + std::to_string(number) + "/" + std::to_string(count));
  }
  void CloseWaitWindow() override {
    wait_window_up = false;
    Log("close");
  }
  void SetFileNameBox(const std::string& name) override { file_name_box = name; }
  void SuspendSummaryPainting() override { ++suspended; }
  void ResumeSummaryPainting() override { --suspended; }
  void SummaryRowsChanged(const Summary& summary) override { rows = summary.rows; }
  void SummaryRowChanged(int index, const SummaryRow& row) override { rows.at(index) = row; }
  void InventoryChanged(const Inventory& shown) override { inventory = shown; }
  void NoteRemoveReport(const RemoveReport& report) override { last_report = report; }
  std::string FullViewFolder() override { return folder_; }
  void ShowFullView(const std::string& path) override { shown_path = path; }
  // Answers with the next of password_answers; kUnavailable when none is left.
  PasswordAnswer AskPassword(const std::string& name, bool again,
                             std::string* password) override {
    Log("password " + name + (again ? " again" : ""));
    if (password_answers.empty()) return PasswordAnswer::kUnavailable;
    const auto [answer, text] = password_answers.front();
    password_answers.erase(password_answers.begin());
    *password = text;
    return answer;
  }
  void ShowLoadNote(const std::string& text) override { Log("note " + text); }

  // The answers AskPassword gives, first first.
  std::vector<std::pair<PasswordAnswer, std::string>> password_answers;

  // The calls that show something, in order: messages, error reports, the wait window.
  std::vector<std::string> log;
  bool wait_window_up = false;
  int suspended = 0;  // nesting depth of held repainting
  std::string file_name_box;
  std::vector<SummaryRow> rows;  // as the list shows them
  std::string shown_path;
  Inventory inventory;  // as the inventory pages show it
  RemoveReport last_report;

 private:
  void Log(const std::string& entry) { log.push_back(entry); }

  std::string folder_;
};

}  // namespace ostrinel::testing
