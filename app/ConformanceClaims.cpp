#include "ConformanceClaims.h"

#include <optional>
#include <vector>

#include "CleanXmpText.h"
#include "TrimControls.h"
#include "Utf8.h"
#include "XmlDocument.h"
#include "XmpPacketBody.h"

namespace ostrinel {
namespace {

constexpr std::string_view kRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

// A claim's schema: its namespace, the prefix written, and the properties it holds.
struct ClaimSchema {
  std::string_view uri;
  std::string_view prefix;
  std::vector<std::string_view> properties;
};

const ClaimSchema kSchemas[] = {
    {"http://www.aiim.org/pdfa/ns/id/", "pdfaid", {"part", "conformance", "amd", "rev"}},
    {"http://www.aiim.org/pdfua/ns/id/", "pdfuaid", {"part", "amd", "rev"}},
};

// Claims are short identifiers ("1", "B", "2005"); a longer value is no claim to copy.
constexpr std::size_t kMaxClaimBytes = 32;

std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The property's value in a description: as an attribute or as an element of text.
std::optional<std::string> PropertyValue(const XmlNode& description, std::string_view uri,
                                         std::string_view name) {
  if (std::optional<std::string> value = description.Attribute(uri, name)) return value;
  for (const XmlNode& child : description.Children()) {
    if (child.IsElement() && child.NamespaceUri() == uri && child.LocalName() == name) {
      return child.Text();
    }
  }
  return std::nullopt;
}

// " prefix:name="value"" for each property of schema that the descriptions hold.
std::string SchemaAttributes(const std::vector<XmlNode>& descriptions, const ClaimSchema& schema) {
  std::string attributes;
  for (std::string_view name : schema.properties) {
    for (const XmlNode& description : descriptions) {
      const std::optional<std::string> value = PropertyValue(description, schema.uri, name);
      if (!value) continue;
      const std::string_view trimmed = TrimControls(*value);
      if (trimmed.empty() || trimmed.size() > kMaxClaimBytes) continue;
      attributes += " " + std::string(schema.prefix) + ":" + std::string(name) + "=\"" +
                    Escaped(trimmed) + "\"";
      break;
    }
  }
  return attributes;
}

std::vector<XmlNode> Descriptions(const XmlNode& root) {
  std::vector<XmlNode> rdfs;
  if (root.NamespaceUri() == kRdfNamespace && root.LocalName() == "RDF") rdfs.push_back(root);
  for (const XmlNode& child : root.Children()) {
    if (child.IsElement() && child.NamespaceUri() == kRdfNamespace && child.LocalName() == "RDF") {
      rdfs.push_back(child);
    }
  }
  std::vector<XmlNode> descriptions;
  for (const XmlNode& rdf : rdfs) {
    for (const XmlNode& child : rdf.Children()) {
      if (child.IsElement()) descriptions.push_back(child);
    }
  }
  return descriptions;
}

}  // namespace

std::string ConformanceClaimsPacket(std::string_view packet) {
  const std::string text = CleanXmpText(packet);
  const std::string_view body = PacketBody(text);
  const XmlEncoding encoding = IsValidUtf8(body) ? XmlEncoding::kUtf8 : XmlEncoding::kLatin1;
  const std::unique_ptr<XmlDocument> document = XmlDocument::Parse(body, encoding, nullptr);
  if (document == nullptr || !document->DocumentElement()) return std::string();
  const std::vector<XmlNode> descriptions = Descriptions(document->DocumentElement());
  std::string claims;
  for (const ClaimSchema& schema : kSchemas) {
    const std::string attributes = SchemaAttributes(descriptions, schema);
    if (attributes.empty()) continue;
    claims += "  <rdf:Description rdf:about=\"\" xmlns:" + std::string(schema.prefix) + "=\"" +
              std::string(schema.uri) + "\"" + attributes + "/>\n";
  }
  if (claims.empty()) return std::string();
  return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
         " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n" +
         claims + " </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

}  // namespace ostrinel
