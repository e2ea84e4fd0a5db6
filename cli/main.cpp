// The `ostrinel` command line: shows and removes the XMP metadata of PDF files.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "Cli.h"
#include "EngineFactory.h"
#include "FullViewFolder.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::unique_ptr<ostrinel::PasswordSource> prompt;
  if (::isatty(STDIN_FILENO) == 1) prompt = std::make_unique<ostrinel::TerminalPasswordSource>();
  return ostrinel::RunCli(
      args, {std::cout, std::cerr, ostrinel::MakeEngine, ostrinel::DefaultFullViewFolder(),
             ::isatty(STDERR_FILENO) == 1, &std::cin, std::move(prompt)});
}
