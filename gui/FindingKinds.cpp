/*
 * Gives the window's wording for a finding's kind and detail, each looked up on its own and
 * falling back to the finding's own text when nothing matches.
 */
#include "FindingKinds.h"

#include <string_view>

namespace ostrinel {
namespace {

// The words are read as Latin-1, so a new entry must not hold UTF-8 text beyond ASCII.
struct KindName {
  std::string_view kind;
  const char* words;
};

// The kinds of the manual's "METADATA KINDS", and the file's extended attributes.
constexpr KindName kKindNames[] = {
    {"xmp", "XMP metadata"},
    {"info", "Document information"},
    {"object-xmp", "XMP on an object"},
    {"piece-info", "Editor's private data"},
    {"thumbnail", "Page thumbnail"},
    {"annotation-author", "Comment author"},
    {"annotation-date", "Comment date"},
    {"image-exif", "Image Exif (camera, GPS)"},
    {"image-xmp", "Image XMP"},
    {"image-iptc", "Image IPTC"},
    {"image-comment", "Image comment"},
    {"embedded-file", "Attached file"},
    {"embedded-file-params", "Attachment dates"},
    {"web-capture", "Web capture data"},
    {"earlier-revision", "Earlier revision"},
    {"unreferenced-object", "Unused object"},
    {"document-id", "Document ID"},
    {"signature", "Digital signature"},
    {"file-xattr", "File attribute"},
};

// What a document information finding's detail starts with: the key and ": ".
constexpr std::string_view kKeySeparator = ": ";

}  // namespace

// A kind without an entry in the table is shown by its raw name, not as an empty text.
QString KindInWords(const std::string& kind) {
  for (const KindName& name : kKindNames) {
    if (name.kind == kind) return QString::fromLatin1(name.words);
  }
  return QString::fromStdString(kind);
}

QString ShownDetail(const MetadataFinding& finding, const Inventory& inventory) {
  // The first separator ends the key, so a value that itself holds ": " does not matter.
  const std::size_t end = finding.detail.find(kKeySeparator);
  if (finding.kind == "info" && end != std::string::npos) {
    const std::string key = finding.detail.substr(0, end);
    for (const SummaryRow& row : inventory.information) {
      // With the detail "Title: abc" and a row named "Title", the text is "Title: " and that row's
      // value, in place of "abc".
      if (row.ItemName == key) return QString::fromStdString(key + ": " + row.ItemValue);
    }
  }
  return QString::fromStdString(finding.detail);
}

}  // namespace ostrinel
