#pragma once

// Runs the command line's remove with options, reading in and writing out (-o).
// For tests built with OSTRINEL_CLI_PROGRAM, the path of the program under test.

#include <string>
#include <vector>

#include "support/RunTool.h"

namespace ostrinel::testing {

inline ToolResult RemoveTo(const std::vector<std::string>& options, const std::string& in,
                           const std::string& out) {
  std::vector<std::string> argv = {OSTRINEL_CLI_PROGRAM, "remove"};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.insert(argv.end(), {"-o", out, in});
  return RunTool(argv);
}

}  // namespace ostrinel::testing
