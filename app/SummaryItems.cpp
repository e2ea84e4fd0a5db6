/*
 * Holds the table of XMP properties behind the summary and finds entries by namespace URI and
 * local name. A position in the table doubles as the row number, so an index from FindSummaryItem
 * can go straight to IsDateItem.
 */
#include "SummaryItems.h"

namespace ostrinel {
namespace {

constexpr std::string_view kPdf = "http://ns.adobe.com/pdf/1.3/";
constexpr std::string_view kXap = "http://ns.adobe.com/xap/1.0/";
constexpr std::string_view kDc = "http://purl.org/dc/elements/1.1/";
constexpr std::string_view kPdfx = "http://ns.adobe.com/pdfx/1.3/";

}  // namespace

const std::array<SummaryItem, kSummaryItemCount> SummaryItems = {{
    {"pdf:Producer", "text", kPdf, "Producer"},
    {"pdf:Keywords", "text", kPdf, "Keywords"},
    {"pdf:CreationDate", "date", kPdf, "CreationDate"},
    {"pdf:ModDate", "date", kPdf, "ModDate"},
    {"pdf:Copyright", "text", kPdf, "Copyright"},
    {"xap:ModifyDate", "date", kXap, "ModifyDate"},
    {"xap:CreatorTool", "text", kXap, "CreatorTool"},
    {"xap:CreateDate", "date", kXap, "CreateDate"},
    {"xap:MetadataDate", "date", kXap, "MetadataDate"},
    {"dc:description", "alt", kDc, "description"},
    {"dc:title", "alt", kDc, "title"},
    {"dc:creator", "seq", kDc, "creator"},
    {"pdfx:Copyright", "text", kPdfx, "Copyright"},
}};

int FindSummaryItem(std::string_view namespace_uri, std::string_view local_name) {
  for (int i = 0; i < kSummaryItemCount; ++i) {
    const SummaryItem& item = SummaryItems[i];
    if (item.NamespaceUri == namespace_uri && item.LocalName == local_name) return i;
  }
  return -1;
}

bool IsDateItem(int index) {
  // The range is tested first, so the -1 of a failed lookup gives false instead of reading outside
  // the table.
  return index >= 0 && index < kSummaryItemCount && SummaryItems[index].ItemKind == "date";
}

}  // namespace ostrinel
