#include "SummaryTable.h"

#include <algorithm>
#include <cstdio>

namespace ostrinel {
namespace {

std::string Printable(const std::string& value) {
  std::string out;
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
      continue;
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    out += escape;
  }
  return out;
}

}  // namespace

std::string FormatSummaryTable(const Summary& summary) {
  std::size_t width = 0;
  for (const SummaryRow& row : summary.rows) width = std::max(width, row.ItemName.size());
  std::string table;
  for (const SummaryRow& row : summary.rows) {
    std::string line = Printable(row.ItemName);
    if (!row.ItemValue.empty()) {
      line.resize(std::max(line.size(), width) + 2, ' ');
      line += Printable(row.ItemValue);
    }
    table += line + "\n";
  }
  return table;
}

std::string FormatFinding(const MetadataFinding& finding) {
  return Printable(finding.kind) + "  " + Printable(finding.where) + "  " +
         Printable(finding.detail);
}

}  // namespace ostrinel
