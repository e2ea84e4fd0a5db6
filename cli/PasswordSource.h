#pragma once

#include <istream>
#include <memory>
#include <mutex>
#include <string>

#include "WorkflowView.h"

namespace ostrinel {

// Where the command line takes the password of a file that needs one. A source never
// prints, logs or keeps more of a password than the one it hands out.
class PasswordSource {
 public:
  virtual ~PasswordSource() = default;
  // The password to try for the file named name; again is true when the one given
  // before for it was wrong.
  virtual WorkflowView::PasswordAnswer Next(const std::string& name, bool again,
                                            std::string* password) = 0;
};

// One fixed password (--password, --password-file), offered once per file: a wrong
// one is not tried again.
class FixedPasswordSource final : public PasswordSource {
 public:
  explicit FixedPasswordSource(std::string password) : password_(std::move(password)) {}
  WorkflowView::PasswordAnswer Next(const std::string& name, bool again,
                                    std::string* password) override;

 private:
  std::string password_;
};

// Asks on the terminal of standard input, without echo; the question goes to
// standard error, the file's name in it written through TerminalText. An empty answer
// or the end of input gives no password. Workers of a batch ask one at a time. The
// terminal gets its echo back however the question ends, a signal that ends the
// program (Ctrl-C) included.
class TerminalPasswordSource final : public PasswordSource {
 public:
  WorkflowView::PasswordAnswer Next(const std::string& name, bool again,
                                    std::string* password) override;

 private:
  std::mutex mutex_;
};

// The first line of the file at path, without its line end; "-" reads it from in.
// False, with *error set to a one-line reason that names path and the cause and does
// not hold the password, when the file cannot be read: it is missing, not readable, a
// folder, or a read fails.
bool ReadPasswordFile(const std::string& path, std::istream& in, std::string* password,
                      std::string* error);

}  // namespace ostrinel
