/*
 * Reads names, attributes, text and markup out of libxml2 nodes. Strings are copied, so they
 * outlive the document, while the node handles returned here do not. Strings that belong to the
 * tree go through FromXml, and those libxml2 allocates for the caller go through TakeXml, which
 * frees them. A null handle yields false, an empty result or another null handle.
 */
#include "XmlNode.h"

#include <libxml/tree.h>
#include <libxml/xmlstring.h>

#include <memory>

namespace ostrinel {
namespace {

std::string FromXml(const xmlChar* text) {
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// Takes a string libxml2 allocated for the caller.
std::string TakeXml(xmlChar* text) {
  std::string result = FromXml(text);
  xmlFree(text);
  return result;
}

}  // namespace

bool XmlNode::IsElement() const {
  return node_ != nullptr && node_->type == XML_ELEMENT_NODE;
}

bool XmlNode::IsText() const {
  // CDATA sections stay nodes of their own, since the parse options in XmlDocument do not ask
  // libxml2 to merge them into text.
  return node_ != nullptr &&
         (node_->type == XML_TEXT_NODE || node_->type == XML_CDATA_SECTION_NODE);
}

std::string XmlNode::QualifiedName() const {
  if (node_ == nullptr) return {};
  const bool prefixed = IsElement() && node_->ns != nullptr && node_->ns->prefix != nullptr;
  return prefixed ? FromXml(node_->ns->prefix) + ":" + FromXml(node_->name) : FromXml(node_->name);
}

std::string XmlNode::LocalName() const {
  return node_ != nullptr ? FromXml(node_->name) : "";
}

std::string XmlNode::NamespaceUri() const {
  // The type is tested before ns is read: not every kind of libxml2 node has that field.
  if (!IsElement() || node_->ns == nullptr) return {};
  return FromXml(node_->ns->href);
}

bool XmlNode::HasChildren() const {
  return node_ != nullptr && node_->children != nullptr;
}

XmlNode XmlNode::FirstChild() const {
  return XmlNode(node_ != nullptr ? node_->children : nullptr);
}

std::vector<XmlNode> XmlNode::Children() const {
  std::vector<XmlNode> children;
  if (node_ == nullptr) return children;
  for (xmlNodePtr child = node_->children; child != nullptr; child = child->next) {
    children.emplace_back(child);
  }
  return children;
}

std::optional<std::string> XmlNode::Attribute(std::string_view namespace_uri,
                                              std::string_view local_name) const {
  if (!IsElement()) return std::nullopt;
  const std::string uri(namespace_uri), name(local_name);
  // The views are copied first because libxml2 needs zero-terminated strings. An empty URI is
  // passed as null, which stands for no namespace.
  xmlAttrPtr attribute =
      xmlHasNsProp(node_, reinterpret_cast<const xmlChar*>(name.c_str()),
                   uri.empty() ? nullptr : reinterpret_cast<const xmlChar*>(uri.c_str()));
  if (attribute == nullptr) return std::nullopt;
  // An attribute's value hangs below it as child nodes, so it has to be collected. One that is
  // present but empty gives an empty string, not nullopt.
  return TakeXml(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute)));
}

std::vector<XmlAttribute> XmlNode::Attributes() const {
  std::vector<XmlAttribute> attributes;
  if (!IsElement()) return attributes;
  // Namespace declarations do not turn up here because libxml2 keeps them in a separate list,
  // nsDef.
  for (xmlAttrPtr attribute = node_->properties; attribute != nullptr;
       attribute = attribute->next) {
    attributes.push_back({attribute->ns != nullptr ? FromXml(attribute->ns->href) : std::string(),
                          FromXml(attribute->name),
                          TakeXml(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute)))});
  }
  return attributes;
}

std::string XmlNode::Text() const {
  return node_ != nullptr ? TakeXml(xmlNodeGetContent(node_)) : std::string();
}

std::string XmlNode::Xml() const {
  if (node_ == nullptr) return {};
  std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
  // The zeros are the indentation level and the format switch. Only declarations made on this node
  // or below it are written, so a prefix bound further up appears without its declaration.
  if (buffer == nullptr || xmlNodeDump(buffer.get(), node_->doc, node_, 0, 0) < 0) return {};
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                     static_cast<std::size_t>(xmlBufferLength(buffer.get())));
}

}  // namespace ostrinel
