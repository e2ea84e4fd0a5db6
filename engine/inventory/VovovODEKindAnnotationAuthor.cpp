// annotation-author: /T of markup annotations, the name of the person who
// wrote a comment, highlight or stamp. Form fields keep their /T: there it
// is the field's name, and a form without it no longer works.
#include <algorithm>
#include <array>
#include <string_view>

#include "document/VovovODEDocument.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEPDFText.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "annotation-author";
constexpr std::string_view kAuthorKey[] = {"T"};

// The annotation subtypes the PDF format calls markup annotations: those
// whose /T names an author.
constexpr std::array<std::string_view, 17> kMarkupSubtypes = {
    "Text",     "FreeText",  "Line",           "Square",   "Circle",    "Polygon",
    "PolyLine", "Highlight", "Underline",      "Squiggly", "StrikeOut", "Stamp",
    "Caret",    "Ink",       "FileAttachment", "Sound",    "Redact"};

// A markup annotation that is no form field as well (a field's /FT marks
// it; its /T is then the field name).
bool HasAuthor(TPDFDictionary* annotation) {
  auto* subtype = PDFCast<TPDFName>(annotation->GetValue("Subtype", true));
  if (subtype == nullptr || annotation->IndexOfKey("FT") >= 0) return false;
  return std::find(kMarkupSubtypes.begin(), kMarkupSubtypes.end(), subtype->GetName()) !=
         kMarkupSubtypes.end();
}

void FindAnnotationAuthor(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  VisitPageAnnotations(document, kAuthorKey, [&findings](const TPDFPageAnnotation& annotation) {
    if (!HasAuthor(annotation.Annotation) || annotation.Annotation->IndexOfKey("T") < 0) return;
    auto* author = PDFCast<TPDFString>(annotation.Annotation->GetValue("T", true));
    findings.push_back(
        {kKind, annotation.Place(), author != nullptr ? TextStringToUtf8(author->GetBytes()) : ""});
  });
}

bool RemoveAnnotationAuthor(TPDFDocument& document) {
  if (!document.CanChangeObjects()) return false;
  VisitPageAnnotations(document, kAuthorKey, [](const TPDFPageAnnotation& annotation) {
    if (!HasAuthor(annotation.Annotation)) return;
    while (annotation.Annotation->IndexOfKey("T") >= 0) annotation.Annotation->RemoveKey("T");
  });
  return true;
}

}  // namespace

TPDFMetadataKind AnnotationAuthorKind() {
  return {kKind, FindAnnotationAuthor, RemoveAnnotationAuthor};
}

}  // namespace ostrinel
