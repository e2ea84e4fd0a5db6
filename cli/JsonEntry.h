#pragma once

#include <ostream>
#include <string>

#include "CliView.h"
#include "MetadataWorkflow.h"
#include "Summary.h"

namespace ostrinel {

// One file's outcome as `show --json` gives it: an object with the file name ("file",
// and "file_bytes" for a name that is not UTF-8; see JsonFileName.h), whether it
// opened, the message if not, the summary, the full packet, the document information
// ("info": key -> value as shown) and every finding ("findings": objects with "kind",
// "where", "detail"); the last four are null when it did not open. Printed without a
// separator or line end after it, so callers place it in an array or on its own line.
void PrintJsonEntry(std::ostream& out, const std::string& name, const OpenResult& result,
                    const Summary& summary, const CliView& view);

}  // namespace ostrinel
