/*
 * Fills the summary list from the property table, dropping earlier rows and their values.
 */
#include "Summary.h"

#include "SummaryItems.h"

namespace ostrinel {

void Summary::Reset() {
  rows.clear();
  for (const SummaryItem& item : SummaryItems) {
    rows.push_back({std::string(item.ItemName), std::string()});
  }
}

}  // namespace ostrinel
