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
  return ostrinel::RunCli(
      args, {std::cout, std::cerr, ostrinel::MakeEngine, ostrinel::DefaultFullViewFolder(),
             ::isatty(STDERR_FILENO) == 1, &std::cin});
}
