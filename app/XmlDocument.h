#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "XmlNode.h"

struct _xmlDoc;

namespace ostrinel {

// Why a text was not accepted as an XML document.
struct XmlParseError {
  int line = 0;    // 1-based; 0 when the parser named no position
  int column = 0;  // 1-based; 0 when the parser named no position
  std::string reason;

  // "line L, column C: reason".
  std::string Message() const;
};

// Encoding in which the bytes handed to XmlDocument::Parse are read; any encoding
// declaration inside the text is ignored.
enum class XmlEncoding { kUtf8, kLatin1 };

// A parsed XML document. Parsing reads memory only: no network, no DTD, no entity
// substitution, and a document type declaration is refused as not well-formed (XMP
// forbids it, and it is how external entities get in). Text nodes holding nothing but
// white space are dropped, except under xml:space="preserve".
class XmlDocument {
 public:
  // The document, or nullptr with *error filled (when error is given).
  static std::unique_ptr<XmlDocument> Parse(std::string_view text, XmlEncoding encoding,
                                            XmlParseError* error);

  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // The root element; null when there is none.
  XmlNode DocumentElement() const;

 private:
  explicit XmlDocument(_xmlDoc* doc) : doc_(doc) {}

  _xmlDoc* doc_;  // owned
};

}  // namespace ostrinel
