#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Summary.h"
#include "SummaryView.h"
#include "XmlDocument.h"

namespace ostrinel {

// Fills the summary rows from an XMP packet: finds the packet's rdf:RDF element, reads
// each summary property from the attributes and child elements of its descriptions,
// takes the first item of arrays and shows dates in local time. Properties are known
// by namespace and local name, so any prefix bound to a property's namespace works.
class XmpSummaryReader {
 public:
  // summary and view must outlive the reader.
  XmpSummaryReader(Summary& summary, SummaryView& view) : summary_(summary), view_(view) {}
  XmpSummaryReader(const XmpSummaryReader&) = delete;
  XmpSummaryReader& operator=(const XmpSummaryReader&) = delete;

  // Reads the packet text (in UTF-8 or, when it is not valid UTF-8, ISO-8859-1; see
  // XmpPacketToUtf8 for wider forms). The XML declaration, the xpacket header and
  // leading comments are skipped, and the text is cut at the first processing
  // instruction after them (the xpacket trailer). The rdf:RDF element is the document
  // element or one of its children; deeper ones are not searched. False, with *error
  // set to the parser's message, when the text is not well-formed XML; no row is then
  // touched. A date that does not read is shown through the view and kept as written.
  bool FillSummary(std::string_view text, std::string* error);

  // Fills rows from the descriptions (the children) of an rdf:RDF element. The last
  // value met for a property wins; within a description, a child element is read
  // after the attributes.
  void ReadDescription(const XmlNode& rdf);

  // Sets the value of summary row `row` and tells the view; a row the summary does not
  // have is ignored.
  void SetSummaryValue(int row, const std::string& value);

 private:
  void ReadAttributes(const XmlNode& description);
  void ReadElements(const XmlNode& description);
  std::string DateOrRaw(const std::string& value);

  Summary& summary_;
  SummaryView& view_;
  std::unique_ptr<XmlDocument> document_;  // the packet read last
};

}  // namespace ostrinel
