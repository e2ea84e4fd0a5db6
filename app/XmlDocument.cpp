#include "XmlDocument.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <climits>
#include <cstddef>
#include <mutex>

namespace ostrinel {
namespace {

// libxml2 takes the length of a memory buffer as an int.
constexpr std::size_t kMaxXmlBytes = INT_MAX;

// No network, no DTD loading, no entity substitution (none of the flags that would
// enable them); the given encoding wins over the text's own declaration.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_IGNORE_ENC |
                              XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// What the parser callbacks learn, reached through the context's _private pointer.
struct ParseState {
  bool has_fatal = false;
  XmlParseError first_fatal;
};

// libxml2 2.9 checks its "initialised" flag without a lock, so two threads
// parsing their first documents at once race on it; the first parse of the
// process initialises it for all.
void InitXmlParserOnce() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

ParseState& StateOf(void* ctx) {
  return *static_cast<ParseState*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

std::string Reason(const char* message) {
  std::string reason = message ? message : "unknown error";
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  return reason;
}

// libxml2 2.12 made the error handed to a structured handler const.
#if LIBXML_VERSION >= 21200
using ErrorArgument = const xmlError*;
#else
using ErrorArgument = xmlError*;
#endif

// Keeps the first fatal error: later ones are mostly consequences of it.
void CollectError(void* ctx, ErrorArgument error) {
  ParseState& state = StateOf(ctx);
  if (error == nullptr || error->level != XML_ERR_FATAL || state.has_fatal) return;
  state.has_fatal = true;
  state.first_fatal = {error->line, error->int2, Reason(error->message)};
}

// Called at "<!DOCTYPE name ...", before any declaration inside it is read.
void RefuseDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  ParseState& state = StateOf(ctx);
  if (!state.has_fatal) {
    state.has_fatal = true;
    state.first_fatal = {xmlSAX2GetLineNumber(ctxt), xmlSAX2GetColumnNumber(ctxt),
                         "document type declaration not allowed"};
  }
  xmlStopParser(ctxt);
}

// The next node after node in document order within top's subtree, descending only
// into elements.
xmlNodePtr NextInOrder(xmlNodePtr node, xmlNodePtr top) {
  if (node->type == XML_ELEMENT_NODE && node->children != nullptr) return node->children;
  while (node != top && node != nullptr) {
    if (node->next != nullptr) return node->next;
    node = node->parent;
  }
  return nullptr;
}

void DropBlankText(xmlNodePtr top) {
  for (xmlNodePtr node = top; node != nullptr;) {
    xmlNodePtr next = NextInOrder(node, top);
    if (node->type == XML_TEXT_NODE && xmlIsBlankNode(node) &&
        xmlNodeGetSpacePreserve(node->parent) != 1) {
      xmlUnlinkNode(node);
      xmlFreeNode(node);
    }
    node = next;
  }
}

}  // namespace

std::string XmlParseError::Message() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
}

std::unique_ptr<XmlDocument> XmlDocument::Parse(std::string_view text, XmlEncoding encoding,
                                                XmlParseError* error) {
  XmlParseError unused;
  XmlParseError& failure = error != nullptr ? *error : unused;
  if (text.size() > kMaxXmlBytes) {
    failure = {0, 0, "document too large"};
    return nullptr;
  }
  InitXmlParserOnce();
  std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> ctxt(xmlNewParserCtxt(),
                                                                    &xmlFreeParserCtxt);
  if (ctxt == nullptr) {
    failure = {0, 0, "out of memory"};
    return nullptr;
  }
  ParseState state;
  ctxt->_private = &state;
  ctxt->sax->internalSubset = RefuseDoctype;
  ctxt->sax->serror = CollectError;
  const char* name = encoding == XmlEncoding::kUtf8 ? "UTF-8" : "ISO-8859-1";
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), text.empty() ? "" : text.data(),
                                    static_cast<int>(text.size()), nullptr, name, kParseOptions);
  if (doc == nullptr || state.has_fatal || !ctxt->wellFormed) {
    if (doc != nullptr) xmlFreeDoc(doc);
    failure = state.has_fatal ? state.first_fatal : XmlParseError{0, 0, "not well-formed"};
    return nullptr;
  }
  DropBlankText(xmlDocGetRootElement(doc));
  return std::unique_ptr<XmlDocument>(new XmlDocument(doc));
}

XmlDocument::~XmlDocument() {
  xmlFreeDoc(doc_);
}

XmlNode XmlDocument::DocumentElement() const {
  return XmlNode(xmlDocGetRootElement(doc_));
}

}  // namespace ostrinel
