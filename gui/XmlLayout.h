#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace ostrinel {

// What a piece of a laid-out XML line is, for its colour.
enum class XmlRole { kMarkup, kTagName, kAttributeName, kAttributeValue, kText, kComment, kError };

struct XmlPiece {
  XmlRole role;
  QString text;
};

// One line of an XML document as web browsers lay XML out: an element's start tag and
// its end tag on lines of their own around its children, one depth further in; an
// element with nothing but text, or nothing at all, on one line.
struct XmlLine {
  enum Kind {
    kStartTag,  // of an element with children; end names its end tag's line
    kEndTag,
    kElement,  // a whole element
    kText,
    kOther,  // comment, processing instruction, document type
    kError,  // why the document could not be read further
  };
  Kind kind;
  int depth;
  std::vector<XmlPiece> pieces;
  int end = -1;  // kStartTag: index of the end tag's line; -1 when the document ended first

  QString PlainText() const;
};

// Lays out the XML document in xml. Text that is only white space is dropped. Entities
// are never loaded from outside the document. A document that is not well-formed is laid
// out up to the fault, followed by one kError line.
std::vector<XmlLine> LayOutXml(const QByteArray& xml);

// The lines as HTML paragraphs, each indented by indent_px per depth. A start tag with an
// end line gets a link "fold:<line index>" to fold or unfold it; the lines of a folded
// one (folded[index] true) are left out, and its end tag follows its start tag after
// "…". folded holds one flag per line.
QString XmlLinesToHtml(const std::vector<XmlLine>& lines, const std::vector<bool>& folded,
                       int indent_px);

}  // namespace ostrinel
