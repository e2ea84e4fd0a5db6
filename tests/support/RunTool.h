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

// The page count pdfinfo gives for the file; qpdf's when poppler cannot read
// it. Empty when neither can.
std::string PageCount(const std::string& path);

// True when qpdf, repairing the file as far as it can, finds a page in it: a
// file whose page tree is lost for qpdf too may be refused by the program.
bool QpdfFindsPages(const std::string& path);

// qpdf's exit codes: a clean run, a run with errors, a run with warnings only.
inline constexpr int kQpdfOk = 0;
inline constexpr int kQpdfErrors = 2;
inline constexpr int kQpdfWarnings = 3;

// True when qpdf read the file, cleanly or with warnings only.
inline bool QpdfRead(int exitCode) {
  return exitCode == kQpdfOk || exitCode == kQpdfWarnings;
}

}  // namespace ostrinel::testing
