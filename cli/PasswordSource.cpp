#include "PasswordSource.h"

#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <iostream>

namespace ostrinel {
namespace {

// Passwords longer than this are no passwords; the rest of such a line is dropped.
constexpr size_t kMaxPasswordLineBytes = 4096;

// The first line of in, without "\n" or "\r\n"; false when in gives nothing at all.
bool FirstLine(std::istream& in, std::string* line) {
  line->clear();
  char c = 0;
  bool any = false;
  while (line->size() < kMaxPasswordLineBytes && in.get(c)) {
    any = true;
    if (c == '\n') break;
    *line += c;
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return any;
}

// Echo of the terminal on standard input off for the life of the object, restored
// after.
class TEchoOff {
 public:
  TEchoOff() {
    if (tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~TEchoOff() {
    if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  }
  TEchoOff(const TEchoOff&) = delete;
  TEchoOff& operator=(const TEchoOff&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

}  // namespace

WorkflowView::PasswordAnswer FixedPasswordSource::Next(const std::string&, bool again,
                                                       std::string* password) {
  if (again) return WorkflowView::PasswordAnswer::kUnavailable;
  *password = password_;
  return WorkflowView::PasswordAnswer::kGiven;
}

WorkflowView::PasswordAnswer TerminalPasswordSource::Next(const std::string& name, bool again,
                                                          std::string* password) {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::cerr << (again ? "Wrong password. " : "") << "Password for " << name << ": "
            << std::flush;
  bool read = false;
  {
    TEchoOff quiet;
    read = FirstLine(std::cin, password);
  }
  std::cerr << '\n';
  if (!read || password->empty()) return WorkflowView::PasswordAnswer::kUnavailable;
  return WorkflowView::PasswordAnswer::kGiven;
}

bool ReadPasswordFile(const std::string& path, std::istream& in, std::string* password,
                      std::string* error) {
  if (path == "-") {
    FirstLine(in, password);
    return true;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = "cannot read the password file " + path;
    return false;
  }
  FirstLine(file, password);
  return true;
}

}  // namespace ostrinel
