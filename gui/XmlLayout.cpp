/*
 * Turns XML bytes into display lines made of coloured pieces, and those lines into HTML. LayOutXml
 * pulls tokens from the stream reader and LayOutToken hands them to a Layout, which appends to one
 * flat vector of lines and keeps a stack of the elements still open. An element's final form is
 * known only at its end tag, so EndElement goes back to the start tag's line and rewrites it or
 * links it to an end line. XmlLinesToHtml later walks the finished lines and uses those links to
 * skip what is folded.
 */
#include "XmlLayout.h"

#include <QXmlStreamReader>
#include <utility>

namespace ostrinel {
namespace {

using Pieces = std::vector<XmlPiece>;

void Append(Pieces& pieces, XmlRole role, const QString& text) {
  pieces.push_back({role, text});
}

void AppendAll(Pieces& pieces, const Pieces& more) {
  pieces.insert(pieces.end(), more.begin(), more.end());
}

// The leading blank is part of the attribute, so callers can append attributes one after another
// to a bare "<name".
void AppendAttribute(Pieces& pieces, const QString& name, const QString& value) {
  Append(pieces, XmlRole::kMarkup, QStringLiteral(" "));
  Append(pieces, XmlRole::kAttributeName, name);
  Append(pieces, XmlRole::kMarkup, QStringLiteral("=\""));
  Append(pieces, XmlRole::kAttributeValue, value);
  Append(pieces, XmlRole::kMarkup, QStringLiteral("\""));
}

// "<name" and the attributes, namespace declarations first, without the closing ">".
Pieces StartTagHead(const QXmlStreamReader& reader) {
  Pieces head;
  Append(head, XmlRole::kMarkup, QStringLiteral("<"));
  Append(head, XmlRole::kTagName, reader.qualifiedName().toString());
  for (const QXmlStreamNamespaceDeclaration& declaration : reader.namespaceDeclarations()) {
    const QString prefix = declaration.prefix().toString();
    AppendAttribute(head, prefix.isEmpty() ? QStringLiteral("xmlns") : "xmlns:" + prefix,
                    declaration.namespaceUri().toString());
  }
  for (const QXmlStreamAttribute& attribute : reader.attributes()) {
    AppendAttribute(head, attribute.qualifiedName().toString(), attribute.value().toString());
  }
  return head;
}

Pieces EndTag(const QString& name) {
  return {{XmlRole::kMarkup, QStringLiteral("</")},
          {XmlRole::kTagName, name},
          {XmlRole::kMarkup, QStringLiteral(">")}};
}

// Collects lines while the reader walks the document. The open elements are a stack,
// not a recursion, so no depth of nesting can exhaust the call stack.
class Layout {
 public:
  void StartElement(const QXmlStreamReader& reader) {
    Pieces head = StartTagHead(reader);
    // The head is kept without its ">" because EndElement may still have to close the element with
    // "/>".
    Pieces line = head;
    Append(line, XmlRole::kMarkup, QStringLiteral(">"));
    // The size before the push is the index the start tag's line is about to get. An index stays
    // good while lines_ grows, where a pointer or reference could dangle.
    open_.push_back(
        {static_cast<int>(lines_.size()), std::move(head), reader.qualifiedName().toString()});
    // The element is already on the stack, so its own depth is one less than Depth(); the root
    // gets 0.
    lines_.push_back({XmlLine::kStartTag, Depth() - 1, std::move(line)});
  }

  // An element with no children, or with one text, ends on its start tag's line.
  void EndElement() {
    if (open_.empty()) return;
    Open open = std::move(open_.back());
    open_.pop_back();
    XmlLine& start = lines_[static_cast<size_t>(open.line)];
    const size_t children = lines_.size() - static_cast<size_t>(open.line) - 1;
    if (children == 0) {
      start.kind = XmlLine::kElement;
      start.pieces = std::move(open.head);
      Append(start.pieces, XmlRole::kMarkup, QStringLiteral("/>"));
    } else if (children == 1 && lines_.back().kind == XmlLine::kText) {
      Pieces text = std::move(lines_.back().pieces);
      lines_.pop_back();
      XmlLine& element = lines_[static_cast<size_t>(open.line)];
      element.kind = XmlLine::kElement;
      AppendAll(element.pieces, text);
      AppendAll(element.pieces, EndTag(open.name));
    } else {
      // Set before the push: the current size is the index the end tag will get, and the push may
      // reallocate lines_ and invalidate start.
      start.end = static_cast<int>(lines_.size());
      // The element has left the stack, so Depth() is again the depth its start tag was given.
      lines_.push_back({XmlLine::kEndTag, Depth(), EndTag(open.name)});
    }
  }

  // Pieces of text that the reader gives one after another are one text.
  void Text(const QString& text) {
    // Text "x", a reference "&e;" and text "y" arriving in turn become one line of three pieces,
    // so EndElement still counts a single text child and keeps the element on one line.
    if (!lines_.empty() && lines_.back().kind == XmlLine::kText && last_was_text_) {
      Append(lines_.back().pieces, XmlRole::kText, text);
    } else {
      lines_.push_back({XmlLine::kText, Depth(), {{XmlRole::kText, text}}});
    }
  }

  void Other(XmlRole role, const QString& text) {
    lines_.push_back({XmlLine::kOther, Depth(), {{role, text}}});
  }

  void Error(const QXmlStreamReader& reader) {
    const QString text = QStringLiteral("This XML file could not be read: %1 (line %2, column %3)")
                             .arg(reader.errorString())
                             .arg(reader.lineNumber())
                             .arg(reader.columnNumber());
    // The error stands at depth 0 however many elements are open. Those elements never reach
    // EndElement, so their end stays -1 and they get no fold link.
    lines_.push_back({XmlLine::kError, 0, {{XmlRole::kError, text}}});
  }

  void SetLastWasText(bool text) { last_was_text_ = text; }
  std::vector<XmlLine> TakeLines() { return std::move(lines_); }

 private:
  struct Open {
    int line;
    Pieces head;
    QString name;
  };

  int Depth() const { return static_cast<int>(open_.size()); }

  std::vector<XmlLine> lines_;
  std::vector<Open> open_;
  bool last_was_text_ = false;
};

QString ProcessingInstruction(const QXmlStreamReader& reader) {
  const QString data = reader.processingInstructionData().toString();
  return "<?" + reader.processingInstructionTarget().toString() +
         (data.isEmpty() ? QString() : " " + data) + "?>";
}

void LayOutToken(const QXmlStreamReader& reader, Layout& layout) {
  switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement:
      layout.StartElement(reader);
      break;
    case QXmlStreamReader::EndElement:
      layout.EndElement();
      break;
    case QXmlStreamReader::Characters:
      // Indentation between tags would otherwise count as child lines in EndElement. An element
      // holding only white space is therefore shown as "<a/>".
      if (!reader.isWhitespace()) layout.Text(reader.text().toString());
      break;
    case QXmlStreamReader::EntityReference:
      layout.Text("&" + reader.name().toString() + ";");
      break;
    case QXmlStreamReader::Comment:
      layout.Other(XmlRole::kComment, "<!--" + reader.text().toString() + "-->");
      break;
    case QXmlStreamReader::ProcessingInstruction:
      layout.Other(XmlRole::kMarkup, ProcessingInstruction(reader));
      break;
    case QXmlStreamReader::DTD:
      layout.Other(XmlRole::kMarkup, reader.text().toString());
      break;
    // The start and end of the document land here, so an XML declaration gets no line.
    default:
      break;
  }
}

// The colours web browsers give XML.
QString RoleColor(XmlRole role) {
  switch (role) {
    case XmlRole::kMarkup:
    case XmlRole::kTagName:
      return QStringLiteral("#881280");
    case XmlRole::kAttributeName:
      return QStringLiteral("#994500");
    case XmlRole::kAttributeValue:
      return QStringLiteral("#1a1aa6");
    case XmlRole::kComment:
      return QStringLiteral("#236e25");
    case XmlRole::kError:
      return QStringLiteral("#c00000");
    case XmlRole::kText:
      break;
  }
  return QStringLiteral("#000000");
}

void AppendHtml(QString& html, const Pieces& pieces) {
  for (const XmlPiece& piece : pieces) {
    // Pieces hold raw characters such as "<" and quotes; unescaped, they would be taken for HTML
    // tags instead of being shown.
    html += "<span style=\"color:" + RoleColor(piece.role) + "\">" + piece.text.toHtmlEscaped() +
            "</span>";
  }
}

}  // namespace

QString XmlLine::PlainText() const {
  QString text;
  for (const XmlPiece& piece : pieces) text += piece.text;
  return text;
}

// QXmlStreamReader resolves no external entity unless given a resolver, and none is.
std::vector<XmlLine> LayOutXml(const QByteArray& xml) {
  QXmlStreamReader reader(xml);
  Layout layout;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.hasError()) break;
    LayOutToken(reader, layout);
    // Set after the token is laid out, because Text needs to know what the previous token was, not
    // the current one.
    layout.SetLastWasText(reader.tokenType() == QXmlStreamReader::Characters ||
                          reader.tokenType() == QXmlStreamReader::EntityReference);
  }
  if (reader.hasError()) layout.Error(reader);
  return layout.TakeLines();
}

// Every line is indented one step more than its depth; a fold link hangs in that step,
// so start and end tags line up whether or not a link is there.
QString XmlLinesToHtml(const std::vector<XmlLine>& lines, const std::vector<bool>& folded,
                       int indent_px) {
  QString html = QStringLiteral("<html><body>");
  const int count = static_cast<int>(lines.size());
  for (int i = 0; i < count;) {
    const XmlLine& line = lines[static_cast<size_t>(i)];
    // The end must lie after i, so that skipping to it moves the loop forward, and below count, so
    // that lines can be indexed with it. An unclosed element, with end -1, fails the first test.
    const bool foldable = line.kind == XmlLine::kStartTag && line.end > i && line.end < count;
    const bool is_folded = foldable && folded[static_cast<size_t>(i)];
    // With indent_px 20, a line at depth 2 has a margin of 60. A foldable one starts 20 further
    // left, at 40, and a link 20 wide brings its tag back to 60.
    html += QStringLiteral("<p style=\"margin:0; margin-left:%1px; text-indent:%2px\">")
                .arg((line.depth + 1) * indent_px)
                .arg(foldable ? -indent_px : 0);
    if (foldable) {
      html += QStringLiteral(
                  "<a href=\"fold:%1\" style=\"color:#707070; text-decoration:none\">"
                  "%2&nbsp;</a>")
                  .arg(i)
                  .arg(is_folded ? QStringLiteral("\u25B8") : QStringLiteral("\u25BE"));
    }
    AppendHtml(html, line.pieces);
    if (is_folded) {
      html += QStringLiteral("<span style=\"color:#707070\">\u2026</span>");
      AppendHtml(html, lines[static_cast<size_t>(line.end)].pieces);
    }
    html += QStringLiteral("</p>");
    i = is_folded ? line.end + 1 : i + 1;
  }
  return html + QStringLiteral("</body></html>");
}

}  // namespace ostrinel
