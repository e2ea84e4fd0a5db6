#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;

namespace ostrinel {

// One attribute of an element, namespace declarations not included.
struct XmlAttribute {
  std::string namespace_uri;  // empty for an attribute in no namespace
  std::string local_name;
  std::string value;
};

// A node of an XmlDocument. A plain handle: it stays valid while the document that
// gave it lives, and a default-constructed handle is null. All texts are UTF-8.
class XmlNode {
 public:
  XmlNode() = default;
  explicit XmlNode(_xmlNode* node) : node_(node) {}

  explicit operator bool() const { return node_ != nullptr; }
  bool IsElement() const;
  // A text or character-data node.
  bool IsText() const;

  // The name as written, "prefix:local" when the element has a prefix.
  std::string QualifiedName() const;
  std::string LocalName() const;
  // Empty for a node in no namespace.
  std::string NamespaceUri() const;

  bool HasChildren() const;
  XmlNode FirstChild() const;
  // The child nodes in document order, attributes not included.
  std::vector<XmlNode> Children() const;

  // The value of the attribute with this namespace and local name (an empty URI means
  // an attribute in no namespace); nothing when the node has none.
  std::optional<std::string> Attribute(std::string_view namespace_uri,
                                       std::string_view local_name) const;

  // An element's attributes in document order; empty for another node.
  std::vector<XmlAttribute> Attributes() const;

  // A text node's characters; for an element, the characters of all text below it.
  std::string Text() const;
  // The node serialised as XML markup, without added indentation.
  std::string Xml() const;

 private:
  _xmlNode* node_ = nullptr;  // owned by the document it came from
};

}  // namespace ostrinel
