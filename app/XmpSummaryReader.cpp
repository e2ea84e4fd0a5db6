#include "XmpSummaryReader.h"

#include <optional>
#include <vector>

#include "SummaryItems.h"
#include "TrimControls.h"
#include "Utf8.h"
#include "XmpDate.h"
#include "XmpPacketBody.h"

namespace ostrinel {
namespace {

constexpr std::string_view kRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

bool IsRdf(const XmlNode& node) {
  return node.IsElement() && node.NamespaceUri() == kRdfNamespace && node.LocalName() == "RDF";
}

// The value of a property element that has content: its text, or the text of the first
// item of an array (rdf:Alt, rdf:Seq, rdf:Bag) it holds. Nothing when that item is
// itself structured, as a qualified or a struct value is: it has no single text.
std::optional<std::string> ElementValue(const XmlNode& property) {
  const XmlNode first = property.FirstChild();
  if (first.IsText()) return first.Text();
  if (first.IsElement() && !first.HasChildren()) return std::string();
  if (!first.HasChildren()) return first.Xml();
  const XmlNode item = first.FirstChild();
  if (!item.IsElement()) return item.Text();
  const std::vector<XmlNode> parts = item.Children();
  if (parts.empty()) return std::string();
  if (parts.size() == 1 && parts[0].IsText()) return parts[0].Text();
  return std::nullopt;
}

}  // namespace

bool XmpSummaryReader::FillSummary(std::string_view text, std::string* error) {
  const std::string_view body = PacketBody(text);
  const XmlEncoding encoding = IsValidUtf8(body) ? XmlEncoding::kUtf8 : XmlEncoding::kLatin1;
  XmlParseError parse_error;
  document_ = XmlDocument::Parse(body, encoding, &parse_error);
  if (document_ == nullptr) {
    if (error != nullptr) *error = parse_error.Message();
    return false;
  }
  const XmlNode root = document_->DocumentElement();
  if (IsRdf(root)) {
    ReadDescription(root);
    return true;
  }
  for (const XmlNode& child : root.Children()) {
    if (IsRdf(child)) ReadDescription(child);
  }
  return true;
}

void XmpSummaryReader::ReadDescription(const XmlNode& rdf) {
  for (const XmlNode& description : rdf.Children()) {
    ReadAttributes(description);
    ReadElements(description);
  }
}

void XmpSummaryReader::SetSummaryValue(int row, const std::string& value) {
  if (row < 0 || static_cast<std::size_t>(row) >= summary_.rows.size()) return;
  summary_.rows[row].ItemValue = value;
  view_.SummaryRowChanged(row);
}

void XmpSummaryReader::ReadAttributes(const XmlNode& description) {
  for (int row = 0; row < kSummaryItemCount; ++row) {
    const SummaryItem& item = SummaryItems[row];
    std::optional<std::string> value = description.Attribute(item.NamespaceUri, item.LocalName);
    if (!value) continue;
    if (IsDateItem(row) && !value->empty()) *value = DateOrRaw(*value);
    SetSummaryValue(row, *value);
  }
}

void XmpSummaryReader::ReadElements(const XmlNode& description) {
  for (const XmlNode& property : description.Children()) {
    if (!property.IsElement() || !property.HasChildren()) continue;
    const int row = FindSummaryItem(property.NamespaceUri(), property.LocalName());
    if (row < 0) continue;
    std::optional<std::string> value = ElementValue(property);
    if (!value) continue;
    if (IsDateItem(row) && !TrimControls(*value).empty()) *value = DateOrRaw(*value);
    SetSummaryValue(row, *value);
  }
}

// A date in the summary's layout; a value that is no date is shown to the user and
// kept as written.
std::string XmpSummaryReader::DateOrRaw(const std::string& value) {
  if (std::optional<std::string> date = ParseXmpDate(value)) return *date;
  view_.ShowMessage(value);
  return value;
}

}  // namespace ostrinel
