#pragma once

#include <ostream>
#include <string>

#include "CliView.h"
#include "MetadataWorkflow.h"
#include "Summary.h"

namespace ostrinel {

// One file's outcome as `show --json` gives it: an object with the file name, whether
// it opened, the message if not, the summary and the full packet. Printed without a
// separator or line end after it, so callers place it in an array or on its own line.
void PrintJsonEntry(std::ostream& out, const std::string& name, const OpenResult& result,
                    const Summary& summary, const CliView& view);

}  // namespace ostrinel
