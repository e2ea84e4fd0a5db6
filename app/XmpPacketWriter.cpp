/*
 * Builds a libxml2 tree from the properties, dumps its root element as markup and puts the xpacket
 * lines around it. WriteXmpPacket makes the xmpmeta and RDF elements, AddDescriptions groups the
 * properties by namespace beneath them, and AddProperty writes each value. The document pointer
 * owns the nodes linked into the tree, so an early return frees them all. A failed step gives an
 * empty string, not a partial packet.
 */
#include "XmpPacketWriter.h"

#include <libxml/tree.h>

#include <memory>
#include <string_view>

namespace ostrinel {
namespace {

constexpr char kRdfNamespace[] = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

// The pointer is into text itself and is valid only as long as that string lives unchanged.
const xmlChar* X(const std::string& text) {
  return reinterpret_cast<const xmlChar*>(text.c_str());
}
const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

// text without the characters XML 1.0 cannot hold; text is UTF-8.
std::string XmlCharacters(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because a UTF-8 byte of 0x80 or more could be negative as a char and would be
    // dropped as a control character.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
    // EF BF BE and EF BF BF: U+FFFE and U+FFFF.
    if (c == 0xEF && text.substr(i + 1, 1) == "\xBF" && i + 2 < text.size() &&
        (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
      // Skips two bytes here and the third by the loop's ++i. The mask 0xFE above makes BE and BF
      // both compare equal to BE.
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

// The property under description; false when libxml2 could not make it.
bool AddProperty(xmlNodePtr description, xmlNsPtr rdf, xmlNsPtr ns, const XmpProperty& property) {
  const std::string value = XmlCharacters(property.value);
  if (property.form == XmpProperty::Form::kText) {
    return xmlNewNsProp(description, ns, X(property.name), X(value)) != nullptr;
  }
  xmlNodePtr element = xmlNewTextChild(description, ns, X(property.name), nullptr);
  const bool alt = property.form == XmpProperty::Form::kLangAlt;
  // Each node is made only if the one before it was, so a null item at the end stands for a
  // failure at any step.
  xmlNodePtr list =
      element ? xmlNewTextChild(element, rdf, X(alt ? "Alt" : "Seq"), nullptr) : nullptr;
  // xmlNewTextChild takes the value as plain text and escapes "&" and "<"; xmlNewChild would read
  // "&" as the start of an entity reference.
  xmlNodePtr item = list ? xmlNewTextChild(list, rdf, X("li"), X(value)) : nullptr;
  if (item != nullptr && alt) xmlNodeSetLang(item, X("x-default"));
  return item != nullptr;
}

// One rdf:Description for each namespace of properties, under rdf.
bool AddDescriptions(xmlNodePtr rdf_element, xmlNsPtr rdf,
                     const std::vector<XmpProperty>& properties) {
  // Properties of one namespace need not be adjacent: a later one finds its description here by
  // URI. The prefix of the first one is then used, even if the later one names another.
  std::vector<std::pair<std::string, xmlNodePtr>> descriptions;
  for (const XmpProperty& property : properties) {
    xmlNodePtr description = nullptr;
    for (const auto& [uri, node] : descriptions) {
      if (uri == property.namespace_uri) description = node;
    }
    if (description == nullptr) {
      description = xmlNewTextChild(rdf_element, rdf, X("Description"), nullptr);
      if (description == nullptr || xmlNewNsProp(description, rdf, X("about"), X("")) == nullptr ||
          xmlNewNs(description, X(property.namespace_uri), X(property.prefix)) == nullptr) {
        return false;
      }
      descriptions.emplace_back(property.namespace_uri, description);
    }
    // nsDef is the first namespace declared on the description itself. That is the property's own,
    // as rdf is declared on the parent element.
    if (!AddProperty(description, rdf, description->nsDef, property)) return false;
  }
  return true;
}

// The x:xmpmeta element as markup, indented.
std::string Markup(xmlDocPtr doc, xmlNodePtr root) {
  std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
  if (buffer == nullptr || xmlNodeDump(buffer.get(), doc, root, 0, 1) < 0) return std::string();
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                     static_cast<std::size_t>(xmlBufferLength(buffer.get())));
}

}  // namespace

std::string WriteXmpPacket(const std::vector<XmpProperty>& properties) {
  if (properties.empty()) return std::string();
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(xmlNewDoc(X("1.0")), &xmlFreeDoc);
  if (doc == nullptr) return std::string();
  xmlNodePtr root = xmlNewDocNode(doc.get(), nullptr, X("xmpmeta"), nullptr);
  if (root == nullptr) return std::string();
  xmlDocSetRootElement(doc.get(), root);
  xmlNsPtr x = xmlNewNs(root, X("adobe:ns:meta/"), X("x"));
  xmlNodePtr rdf_element = xmlNewTextChild(root, nullptr, X("RDF"), nullptr);
  // xmlNewNs only declares the prefix on a node, so the element has to exist first; the xmlSetNs
  // calls below then put the two elements into their namespaces.
  xmlNsPtr rdf = rdf_element ? xmlNewNs(rdf_element, X(kRdfNamespace), X("rdf")) : nullptr;
  if (x == nullptr || rdf == nullptr) return std::string();
  xmlSetNs(root, x);
  xmlSetNs(rdf_element, rdf);
  if (!AddDescriptions(rdf_element, rdf, properties)) return std::string();
  const std::string markup = Markup(doc.get(), root);
  if (markup.empty()) return std::string();
  // The begin attribute holds the byte-order mark U+FEFF in UTF-8, and end="w" marks the packet as
  // one that may be edited in place.
  return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n" + markup +
         "\n<?xpacket end=\"w\"?>";
}

}  // namespace ostrinel
