#pragma once

// Runs a reference tool (qpdf, pdfinfo, pdftotext, mutool, exiftool) as a
// judge in end-to-end tests. Arguments go straight to execvp, never through a
// shell, so file names with spaces or quotes are passed as they are.

#include <string>
#include <vector>

namespace ostrinel::testing {

struct ToolResult {
  int exit_code = -1;  // -1 when the program could not be started or was killed
  std::string out;     // standard output
  std::string err;     // standard error
};

ToolResult RunTool(const std::vector<std::string>& argv);

// True when `program` is found on PATH.
bool HaveTool(const std::string& program);

}  // namespace ostrinel::testing
