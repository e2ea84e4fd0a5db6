// RemoveAttachments (declared in VovovODEEmbeddedFiles.h): what remove
// --attachments takes out. The embedded file streams themselves are not
// touched: once nothing points at them the writer leaves them behind, and
// the verification of the written file finds none (the embedded-file kind).
#include <string_view>
#include <unordered_set>
#include <vector>

#include "document/VovovODEDocument.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "inventory/VovovODEEmbeddedFiles.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

constexpr std::string_view kAnnotsKey[] = {"Annots"};
// /AF: the associated files of PDF 2.0, on any object. /EF and /RF: a file
// specification's embedded file and related files.
constexpr std::string_view kAttachmentKeys[] = {"AF", "EF", "RF"};

void RemoveEveryKey(TPDFDictionary* dict, const std::string& key) {
  while (dict != nullptr && dict->IndexOfKey(key) >= 0) dict->RemoveKey(key);
}

TPDFDictionary* ReadableDictionary(TPDFDocument& document, TPDFObject* value) {
  return PDFCast<TPDFDictionary>(document.ReadableObject(value));
}

bool IsSubtype(TPDFDictionary* annotation, std::string_view subtype) {
  auto* name =
      PDFCast<TPDFName>(annotation != nullptr ? annotation->GetValue("Subtype", true) : nullptr);
  return name != nullptr && name->GetName() == subtype;
}

// A file attachment annotation, or the pop-up window of one.
bool IsAttachmentAnnotation(TPDFDocument& document, TPDFDictionary* annotation) {
  if (IsSubtype(annotation, "FileAttachment")) return true;
  return IsSubtype(annotation, "Popup") &&
         IsSubtype(ReadableDictionary(document, annotation->GetValue("Parent")), "FileAttachment");
}

// The page's /Annots without its attachment annotations: a new direct array
// when any goes, so an array that several pages share changes for each of
// them alike (each page is visited) and the old one is left unreached.
void RemoveAttachmentAnnotations(TPDFDocument& document, TPDFDictionary* page) {
  auto* annots = PDFCast<TPDFArray>(document.ReadableObject(page->GetValue("Annots")));
  if (annots == nullptr) return;
  std::vector<TPDFObject*> kept;
  for (int i = 0; i < annots->Count(); ++i) {
    TPDFObject* item = annots->GetItem(i);
    if (!IsAttachmentAnnotation(document, ReadableDictionary(document, item))) kept.push_back(item);
  }
  if (static_cast<int>(kept.size()) == annots->Count()) return;
  page->SetValue("Annots", document.Structure->MakeArrayOf(kept));
}

}  // namespace

bool RemoveAttachments(TPDFDocument& document) {
  if (!document.CanChangeObjects() || document.Trailer == nullptr) return false;
  if (TPDFDictionary* catalog = ReadableDictionary(document, document.Trailer->GetValue("Root"))) {
    RemoveEveryKey(ReadableDictionary(document, catalog->GetValue("Names")), "EmbeddedFiles");
    RemoveEveryKey(catalog, "Collection");
  }
  VisitPages(document, kAnnotsKey, [&document](TPDFDictionary* page, int) {
    RemoveAttachmentAnnotations(document, page);
  });
  // Whatever still reaches a file specification (a structure element's
  // reference to a removed annotation, an action) reaches no embedded bytes.
  VisitReachableDictionaries(document, kAttachmentKeys, [](const TPDFReachedDictionary& reached) {
    for (std::string_view key : kAttachmentKeys)
      RemoveEveryKey(reached.Dictionary, std::string(key));
  });
  return true;
}

}  // namespace ostrinel
