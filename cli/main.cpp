// The `ostrinel` command line: shows and removes the XMP metadata of PDF files.
#include <unistd.h>

#include <csignal>

#include <iostream>
#include <string>
#include <vector>

#include "Cli.h"
#include "EngineFactory.h"
#include "FullViewFolder.h"
#include "StopSignals.h"
#include "support/VovovODEStopRequest.h"

int main(int argc, char** argv) {
  // First of all, before any thread starts: Ctrl-C and the like become a stop request.
  const ostrinel::StopSignals stop_signals;
  // A write past the file size limit then fails with EFBIG, which the save reports
  // as "File too large" and undoes, instead of the signal ending the program with
  // the temporary file left behind.
  ::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::unique_ptr<ostrinel::PasswordSource> prompt;
  if (::isatty(STDIN_FILENO) == 1) prompt = std::make_unique<ostrinel::TerminalPasswordSource>();
  const int status = ostrinel::RunCli(
      args, {std::cout, std::cerr, ostrinel::MakeEngine, ostrinel::DefaultFullViewFolder(),
             ::isatty(STDERR_FILENO) == 1, &std::cin, std::move(prompt)});
  if (ostrinel::StopRequested()) {
    std::cerr << "ostrinel: stopped by " << ostrinel::StopSignalName(ostrinel::StopSignal())
              << "; the files not reported above were left as they were\n";
  }
  return ostrinel::ExitStatusAfterStop(status);
}
