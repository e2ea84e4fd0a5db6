/*
 * Gathers the metadata of one loaded document and of its file into an Inventory, and words
 * findings for people. ReadInventory asks the engine about the document but reads the extended
 * attributes through path, so path must name the file that the engine has selected.
 * DescribeFindings works on a list of findings alone and needs no engine.
 */
#include "Inventory.h"

#include <optional>

#include "ExtendedAttributes.h"
#include "PdfDate.h"

namespace ostrinel {
namespace {

// The key of an info finding's detail, "Key: value".
std::string InfoKey(const MetadataFinding& finding) {
  // Without ": " find gives npos, so substr returns the whole detail as the key.
  return finding.detail.substr(0, finding.detail.find(": "));
}

}  // namespace

std::string ShownInformationValue(const InformationEntry& entry) {
  if (!entry.is_text) return entry.value;
  if (std::optional<std::string> date = ParsePdfDate(entry.value)) return *date;
  return entry.value;
}

Inventory ReadInventory(MetadataEngine& engine, const std::string& path) {
  Inventory inventory;
  for (const InformationEntry& entry : engine.GetInformation()) {
    inventory.information.push_back({entry.key, ShownInformationValue(entry)});
  }
  inventory.findings = engine.ListFindings();
  for (MetadataFinding& finding : ListExtendedAttributes(path)) {
    inventory.findings.push_back(std::move(finding));
  }
  return inventory;
}

std::string DescribeFindings(const std::vector<MetadataFinding>& findings) {
  std::vector<std::string> kinds;
  // Runs parallel to kinds: names[i] belongs to kinds[i], so both grow together.
  std::vector<std::vector<std::string>> names;  // info: the keys; else one entry per finding
  for (const MetadataFinding& finding : findings) {
    std::size_t i = 0;
    while (i < kinds.size() && kinds[i] != finding.kind) ++i;
    if (i == kinds.size()) {
      kinds.push_back(finding.kind);
      names.emplace_back();
    }
    // Other kinds need only a count, so two "xmp" findings store two empty strings and read "xmp
    // (2)".
    names[i].push_back(finding.kind == "info" ? InfoKey(finding) : std::string());
  }
  std::string text;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (!text.empty()) text += ", ";
    if (kinds[i] == "info") {
      text += "document information (";
      for (std::size_t j = 0; j < names[i].size(); ++j) text += (j ? ", " : "") + names[i][j];
      text += ")";
    } else {
      text += kinds[i] + " (" + std::to_string(names[i].size()) + ")";
    }
  }
  return text;
}

}  // namespace ostrinel
