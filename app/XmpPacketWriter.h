#pragma once

#include <string>
#include <vector>

namespace ostrinel {

// One property of a packet to write.
struct XmpProperty {
  enum class Form {
    kText,     // a simple value
    kLangAlt,  // an rdf:Alt with the value as its x-default item (dc:title, dc:description)
    kSeq,      // an rdf:Seq with the value as its one item (dc:creator)
  };
  std::string namespace_uri;
  std::string prefix;  // the prefix written for the namespace
  std::string name;    // the local name, an XML name
  std::string value;   // UTF-8
  Form form = Form::kText;
};

// A new XMP packet in UTF-8, xpacket header and trailer included, that holds the
// properties and nothing else: one rdf:Description for each namespace, in the order the
// namespaces first come, a simple value as an attribute and the others as elements.
// Characters that XML 1.0 cannot hold (control characters other than tab, line feed and
// carriage return; U+FFFE and U+FFFF) are left out of the values. Empty when properties
// is empty or the packet could not be made (memory exhausted).
std::string WriteXmpPacket(const std::vector<XmpProperty>& properties);

}  // namespace ostrinel
