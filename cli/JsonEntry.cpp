/*
 * Writes one file's result as a JSON object, indented to sit inside an array. Both outcomes print
 * the same keys: an opened file has a null message and its data, any other a message and nulls.
 * The packet and inventory come from the view, so the entry must be printed before the view's
 * BeginFile clears them for another file. No comma or newline follows the closing brace;
 * separating entries is left to the caller.
 */
#include "JsonEntry.h"

#include "JsonFileName.h"
#include "JsonString.h"

namespace ostrinel {
namespace {

// Fills braces that the caller prints. Each row writes its separator first, so no comma trails,
// and with no rows the result is a plain {}.
void PrintInformation(std::ostream& out, const Inventory& inventory) {
  const std::vector<SummaryRow>& rows = inventory.information;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    out << (i == 0 ? "\n" : ",\n") << "      " << JsonString(rows[i].ItemName) << ": "
        << JsonString(rows[i].ItemValue);
  }
  if (!rows.empty()) out << "\n    ";
}

void PrintFindings(std::ostream& out, const Inventory& inventory) {
  const std::vector<MetadataFinding>& findings = inventory.findings;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    out << (i == 0 ? "\n" : ",\n") << "      {\"kind\": " << JsonString(findings[i].kind)
        << ", \"where\": " << JsonString(findings[i].where)
        << ", \"detail\": " << JsonString(findings[i].detail) << "}";
  }
  if (!findings.empty()) out << "\n    ";
}

}  // namespace

void PrintJsonEntry(std::ostream& out, const std::string& name, const OpenResult& result,
                    const Summary& summary, const CliView& view) {
  const bool opened = result.outcome == OpenResult::kOpened;
  out << "  {\n    " << JsonFileMembers(name, ",\n    ")
      << ",\n    \"opened\": " << (opened ? "true" : "false") << ",\n    \"message\": ";
  if (opened) {
    out << "null,\n    \"summary\": {";
    for (std::size_t i = 0; i < summary.rows.size(); ++i) {
      out << (i == 0 ? "\n" : ",\n") << "      " << JsonString(summary.rows[i].ItemName) << ": "
          << JsonString(summary.rows[i].ItemValue);
    }
    out << "\n    },\n    \"packet\": " << JsonString(view.Packet()) << ",\n    \"info\": {";
    PrintInformation(out, view.GetInventory());
    out << "},\n    \"findings\": [";
    PrintFindings(out, view.GetInventory());
    out << "]\n  }";
  } else {
    // Only a file that was not loaded and gave no reason gets the stock text; any other outcome
    // prints its error as it is, even when empty.
    const std::string message =
        result.outcome == OpenResult::kNotLoaded && result.error.empty()
            ? std::string(kCantGetMetadataMessage)
            : result.error;
    out << JsonString(message)
        << ",\n    \"summary\": null,\n    \"packet\": null,\n    \"info\": null,\n"
           "    \"findings\": null\n  }";
  }
}

}  // namespace ostrinel
