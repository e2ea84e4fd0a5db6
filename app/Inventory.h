#pragma once

#include <string>
#include <vector>

#include "MetadataEngine.h"
#include "Summary.h"

namespace ostrinel {

// What a file holds besides its XMP summary: the document information and every place
// of metadata, for the front ends to list.
struct Inventory {
  // The information dictionary, one row per entry: ItemName the key, ItemValue the value
  // as shown (a date in the summary's layout, in local time).
  std::vector<SummaryRow> information;
  // Every finding of the selected document (its information entries among them), then
  // those of the file itself (its extended attributes).
  std::vector<MetadataFinding> findings;
};

// The inventory of the engine's selected document, loaded from the file at path.
Inventory ReadInventory(MetadataEngine& engine, const std::string& path);

// The value of an information entry as shown: a text that is a PDF date in the
// summary's layout (ParsePdfDate), any other value as it is.
std::string ShownInformationValue(const InformationEntry& entry);

// What findings name, for people, grouped by kind in order of first appearance: the
// information dictionary as "document information (Author, Title)", any other kind as
// "kind (count)", joined by ", ". Empty for no findings.
std::string DescribeFindings(const std::vector<MetadataFinding>& findings);

}  // namespace ostrinel
