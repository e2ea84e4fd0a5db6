#include "CliView.h"

#include <fstream>
#include <iterator>

#include "TerminalText.h"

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

WorkflowView::PasswordAnswer CliView::AskPassword(const std::string& name, bool again,
                                                  std::string* password) {
  if (passwords_ == nullptr) return PasswordAnswer::kUnavailable;
  return passwords_->Next(name, again, password);
}

void CliView::ShowLoadNote(const std::string& text) {
  if (!quiet_) err_ << TerminalText(file_) << ": " << TerminalText(text) << '\n';
}

void CliView::ShowFullView(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  packet_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace ostrinel
