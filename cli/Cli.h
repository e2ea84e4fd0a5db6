#pragma once

#include <istream>
#include <memory>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "BatchRunner.h"
#include "MetadataEngine.h"
#include "PasswordSource.h"

namespace ostrinel {

// Exit statuses of the command line.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // some file failed
inline constexpr int kExitUsage = 2;

// Where the command line runs: its streams, the engine it uses and how it shows work.
struct CliContext {
  std::ostream& out;             // results
  std::ostream& err;             // messages, prefixed with the file name, and progress
  EngineMaker make_engine;       // called once by each worker for an engine of its own
  std::string full_view_folder;  // the window's; run folders a killed window left there go
  bool show_progress = false;    // a progress bar on err for a batch (err is a terminal)
  std::istream* in = nullptr;    // where --files-from - reads names; null: nowhere
  // Asks for a password when a file needs one and no option gave it (standard input is
  // a terminal); nil: nobody to ask. Workers share it; its questions come one at a time.
  std::unique_ptr<PasswordSource> prompt;
};

// Runs `ostrinel` with the arguments after the program name and answers the exit
// status.
int RunCli(const std::vector<std::string>& args, CliContext context);

}  // namespace ostrinel
