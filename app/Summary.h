#pragma once

#include <string>
#include <vector>

namespace ostrinel {

// One row of the summary list: a property label and its value as text (UTF-8).
struct SummaryRow {
  std::string ItemName;
  std::string ItemValue;

  bool operator==(const SummaryRow&) const = default;
};

// The rows the summary list shows, first row first.
struct Summary {
  std::vector<SummaryRow> rows;

  // Replaces the rows by one row per SummaryItems entry, in table order, each with
  // an empty value.
  void Reset();
};

}  // namespace ostrinel
