#pragma once

#include <memory>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "MetadataEngine.h"
#include "PasswordSource.h"

namespace ostrinel {

// Exit statuses of the command line.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // some file failed
inline constexpr int kExitUsage = 2;

// Where the command line runs: its streams, the engine it uses and how it shows work.
struct CliContext {
  std::ostream& out;  // results
  std::ostream& err;  // messages, prefixed with the file name, and progress
  std::unique_ptr<MetadataEngine> engine;
  std::string full_view_folder;  // where the full-view file goes
  bool show_progress = false;    // a progress line on err for a batch (err is a terminal)
  std::istream* in = nullptr;    // standard input, for --password-file -; nil: none
  // Asks for a password when a file needs one and no option gave it (standard input is
  // a terminal); nil: nobody to ask.
  std::unique_ptr<PasswordSource> prompt;
};

// Runs `ostrinel` with the arguments after the program name and answers the exit
// status.
int RunCli(const std::vector<std::string>& args, CliContext context);

}  // namespace ostrinel
