// annotation-date: /M (last change) and /CreationDate of annotations, which
// tell when a document was reviewed or a form filled in.
#include <string>
#include <string_view>

#include "document/VovovODEDocument.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEPDFText.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "annotation-date";
// The finder and the remover both loop over this list, so a key added here is reported and removed
// alike.
constexpr std::string_view kDateKeys[] = {"M", "CreationDate"};

void FindAnnotationDate(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  VisitPageAnnotations(document, kDateKeys, [&findings](const TPDFPageAnnotation& annotation) {
    for (std::string_view name : kDateKeys) {
      const std::string key(name);
      // Presence decides, not type: a value that is no string is still reported, as "/M " with
      // nothing after it. An annotation holding both keys gives two findings.
      if (annotation.Annotation->IndexOfKey(key) < 0) continue;
      auto* date = PDFCast<TPDFString>(annotation.Annotation->GetValue(key, true));
      std::string text = date != nullptr ? TextStringToUtf8(date->GetBytes()) : "";
      findings.push_back({kKind, annotation.Place(), std::string("/") + key + " " + text});
    }
  });
}

bool RemoveAnnotationDate(TPDFDocument& document) {
  // Checked before the walk, so a false result means no annotation was touched.
  if (!document.CanChangeObjects()) return false;
  VisitPageAnnotations(document, kDateKeys, [](const TPDFPageAnnotation& annotation) {
    for (std::string_view name : kDateKeys) {
      // Removal repeats until IndexOfKey finds the key no more, so an entry present twice does not
      // survive.
      const std::string key(name);
      while (annotation.Annotation->IndexOfKey(key) >= 0) annotation.Annotation->RemoveKey(key);
    }
  });
  // True also when no annotation held a date.
  return true;
}

}  // namespace

TPDFMetadataKind AnnotationDateKind() {
  return {kKind, FindAnnotationDate, RemoveAnnotationDate};
}

}  // namespace ostrinel
