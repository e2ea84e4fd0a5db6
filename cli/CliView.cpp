#include "CliView.h"

#include <fstream>
#include <iterator>

namespace ostrinel {
namespace {

// Back to the start of the line, and the line erased.
constexpr char kClearLine[] = "\r\x1b[K";

}  // namespace

void CliView::BeginFile(const std::string& name) {
  file_ = name;
  messages_.clear();
  packet_.clear();
}

void CliView::EndProgress() {
  if (progress_shown_) err_ << kClearLine << std::flush;
  progress_shown_ = false;
}

void CliView::ShowMessage(const std::string& text) {
  EndProgress();
  messages_.push_back(text);
  err_ << file_ << ": " << text << '\n' << std::flush;
}

// Only a batch gets a progress line; one file is done before it would be read.
void CliView::SetWaitProgress(int number, int count) {
  if (!show_progress_ || count < 2) return;
  err_ << kClearLine << '[' << number << '/' << count << "] " << file_ << std::flush;
  progress_shown_ = true;
}

WorkflowView::PasswordAnswer CliView::AskPassword(const std::string& name, bool again,
                                                  std::string* password) {
  if (passwords_ == nullptr) return PasswordAnswer::kUnavailable;
  EndProgress();
  return passwords_->Next(name, again, password);
}

void CliView::ShowLoadNote(const std::string& text) {
  EndProgress();
  err_ << file_ << ": " << text << '\n' << std::flush;
}

void CliView::ShowFullView(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  packet_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace ostrinel
