#pragma once

#include <array>
#include <string_view>

namespace ostrinel {

// One XMP property of the summary. ItemName is the row label, the property's
// qualified name in its customary prefix; the property itself is identified by
// NamespaceUri and LocalName, whatever prefix a packet binds to that namespace.
struct SummaryItem {
  std::string_view ItemName;
  std::string_view ItemKind;  // "text", "date", "alt" or "seq"; only "date" is treated apart
  std::string_view NamespaceUri;
  std::string_view LocalName;
};

inline constexpr int kSummaryItemCount = 13;

// The summary's properties; row i of the summary belongs to entry i.
extern const std::array<SummaryItem, kSummaryItemCount> SummaryItems;

// Index of the first entry for this namespace URI and local name (both compared
// exactly), or -1.
int FindSummaryItem(std::string_view namespace_uri, std::string_view local_name);

// True when entry index holds a date.
bool IsDateItem(int index);

}  // namespace ostrinel
