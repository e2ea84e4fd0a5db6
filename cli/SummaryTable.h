#pragma once

#include <string>

#include "MetadataEngine.h"
#include "Summary.h"

namespace ostrinel {

// The rows as two aligned columns, one line per row: the name and, when there is a
// value, blanks up to the widest name plus two and the value. Names and values are
// written through TerminalText, so a value cannot break the layout or steer a terminal.
std::string FormatSummaryTable(const Summary& summary);

// One finding as a line without its end: "kind  where  detail", each part written
// through TerminalText like the table's values.
std::string FormatFinding(const MetadataFinding& finding);

}  // namespace ostrinel
