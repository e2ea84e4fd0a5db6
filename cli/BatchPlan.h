#pragma once

#include <istream>
#include <string>
#include <vector>

#include "CliOptions.h"
#include "FileCollector.h"
#include "OutputMirror.h"

namespace ostrinel {

// The files a command works on and where their results go.
struct BatchPlan {
  std::vector<BatchFile> files;
  std::vector<MirrorTarget> targets;  // with --output-dir: one per file; else empty
  std::vector<std::string> failures;  // folders that could not be read, as messages
  std::vector<std::string> skipped;   // links that -r passed by (FileCollector)
};

// Gathers the FILE arguments and the names of --files-from (read from in for "-"),
// expands folders with -r and, with --output-dir, plans the mirrored tree. False,
// with *error set to a one-line reason, when the names cannot be read or -o is
// given with anything but one file.
bool PlanBatch(const CliOptions& options, std::istream* in, BatchPlan* plan, std::string* error);

}  // namespace ostrinel
