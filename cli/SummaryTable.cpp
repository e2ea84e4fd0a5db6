/*
 * Lays out a summary as aligned lines and a finding as one line, escaping outside text before it
 * is measured or joined.
 */
#include "SummaryTable.h"

#include <algorithm>
#include <vector>

#include "TerminalText.h"

namespace ostrinel {

std::string FormatSummaryTable(const Summary& summary) {
  std::vector<std::string> names;
  std::size_t width = 0;
  for (const SummaryRow& row : summary.rows) {
    names.push_back(TerminalText(row.ItemName));
    width = std::max(width, names.back().size());
  }
  std::string table;
  for (std::size_t i = 0; i < summary.rows.size(); ++i) {
    const SummaryRow& row = summary.rows[i];
    std::string line = names[i];
    if (!row.ItemValue.empty()) {
      // With a widest escaped name of 8 bytes, a 5-byte name is padded to 10, where each value
      // starts. Rows without a value get no trailing blanks.
      line.resize(std::max(line.size(), width) + 2, ' ');
      line += TerminalText(row.ItemValue);
    }
    table += line + "\n";
  }
  return table;
}

std::string FormatFinding(const MetadataFinding& finding) {
  return TerminalText(finding.kind) + "  " + TerminalText(finding.where) + "  " +
         TerminalText(finding.detail);
}

}  // namespace ostrinel
