#include "ConformanceClaims.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

#include "CleanXmpText.h"
#include "TrimControls.h"
#include "Utf8.h"
#include "XmlDocument.h"
#include "XmpPacketBody.h"

namespace ostrinel {
namespace {

constexpr std::string_view kRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr std::string_view kPdfaNamespace = "http://www.aiim.org/pdfa/ns/id/";

// A claim's namespace, the prefix written, and the properties that claim; every
// property of the namespace when none are named.
struct ClaimSchema {
  std::string_view uri;
  std::string_view prefix;
  std::vector<std::string_view> properties;
};

const ClaimSchema kSchemas[] = {
    {kPdfaNamespace, "pdfaid", {}},
    {"http://www.aiim.org/pdfua/ns/id/", "pdfuaid", {}},
    {"http://www.npes.org/pdfx/ns/id/", "pdfxid", {"GTS_PDFXVersion"}},
};

// Claims are short identifiers ("1", "B", "2005", "PDF/X-1a:2001"); a longer value is
// no claim to copy.
constexpr std::size_t kMaxClaimBytes = 32;
// The identification namespaces define five properties or fewer; a packet that names
// more in one of them is cut there, so a hostile packet cannot grow the new one.
constexpr std::size_t kMaxClaimsPerSchema = 8;

const std::string_view kInformationClaimKeys[] = {"GTS_PDFXVersion", "GTS_PDFXConformance",
                                                  "Trapped"};

// The names /Trapped may have, which the engine writes back as they are.
bool IsTrappedName(std::string_view value) {
  return value == "/True" || value == "/False" || value == "/Unknown";
}

bool IsClaimProperty(const ClaimSchema& schema, std::string_view name) {
  return schema.properties.empty() || std::find(schema.properties.begin(), schema.properties.end(),
                                                name) != schema.properties.end();
}

bool Taken(const std::vector<XmpProperty>& claims, const ClaimSchema& schema,
           std::string_view name) {
  return std::any_of(claims.begin(), claims.end(), [&](const XmpProperty& claim) {
    return claim.namespace_uri == schema.uri && claim.name == name;
  });
}

// Adds name = value to claims when it is a claim of schema not taken yet.
void Offer(const ClaimSchema& schema, const std::string& name, const std::string& value,
           std::size_t* count, std::vector<XmpProperty>* claims) {
  const std::string_view trimmed = TrimControls(value);
  if (*count >= kMaxClaimsPerSchema || !IsClaimProperty(schema, name) || trimmed.empty() ||
      trimmed.size() > kMaxClaimBytes || Taken(*claims, schema, name)) {
    return;
  }
  claims->push_back({std::string(schema.uri), std::string(schema.prefix), name,
                     std::string(trimmed), XmpProperty::Form::kText});
  ++*count;
}

// An element that holds text only: a simple property written as an element.
bool IsSimpleElement(const XmlNode& node) {
  const std::vector<XmlNode> children = node.Children();
  return std::none_of(children.begin(), children.end(),
                      [](const XmlNode& child) { return child.IsElement(); });
}

// The claims of schema that the descriptions hold, as attributes or as elements.
void AddClaims(const std::vector<XmlNode>& descriptions, const ClaimSchema& schema,
               std::vector<XmpProperty>* claims) {
  std::size_t count = 0;
  for (const XmlNode& description : descriptions) {
    for (const XmlAttribute& attribute : description.Attributes()) {
      if (attribute.namespace_uri != schema.uri) continue;
      Offer(schema, attribute.local_name, attribute.value, &count, claims);
    }
    for (const XmlNode& child : description.Children()) {
      if (!child.IsElement() || child.NamespaceUri() != schema.uri || !IsSimpleElement(child)) {
        continue;
      }
      Offer(schema, child.LocalName(), child.Text(), &count, claims);
    }
  }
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

std::vector<XmpProperty> ConformanceClaims(std::string_view packet) {
  const std::string text = CleanXmpText(packet);
  const std::string_view body = PacketBody(text);
  const XmlEncoding encoding = IsValidUtf8(body) ? XmlEncoding::kUtf8 : XmlEncoding::kLatin1;
  const std::unique_ptr<XmlDocument> document = XmlDocument::Parse(body, encoding, nullptr);
  std::vector<XmpProperty> claims;
  if (document == nullptr || !document->DocumentElement()) return claims;
  const std::vector<XmlNode> descriptions = Descriptions(document->DocumentElement());
  for (const ClaimSchema& schema : kSchemas) AddClaims(descriptions, schema, &claims);
  return claims;
}

bool ClaimsPdfA(const std::vector<XmpProperty>& claims) {
  return std::any_of(claims.begin(), claims.end(), [](const XmpProperty& claim) {
    return claim.namespace_uri == kPdfaNamespace && claim.name == "part";
  });
}

std::string ConformanceClaimsPacket(std::string_view packet) {
  return WriteXmpPacket(ConformanceClaims(packet));
}

std::vector<InformationEntry> InformationClaims(const std::vector<InformationEntry>& information,
                                                const std::vector<XmpProperty>& claims) {
  std::vector<InformationEntry> kept;
  std::copy_if(information.begin(), information.end(), std::back_inserter(kept),
               IsInformationClaim);
  const auto version = [](std::string_view name) { return name == "GTS_PDFXVersion"; };
  const bool pdfx =
      std::any_of(kept.begin(), kept.end(),
                  [&](const InformationEntry& entry) { return version(entry.key); }) ||
      std::any_of(claims.begin(), claims.end(),
                  [&](const XmpProperty& claim) { return version(claim.name); });
  if (!pdfx) {
    std::erase_if(kept, [](const InformationEntry& entry) { return entry.key == "Trapped"; });
  }
  return kept;
}

bool IsInformationClaim(const InformationEntry& entry) {
  const bool key = std::find(std::begin(kInformationClaimKeys), std::end(kInformationClaimKeys),
                             entry.key) != std::end(kInformationClaimKeys);
  const bool form = entry.is_text || (entry.key == "Trapped" && IsTrappedName(entry.value));
  return key && form && !entry.value.empty() && entry.value.size() <= kMaxClaimBytes;
}

}  // namespace ostrinel
