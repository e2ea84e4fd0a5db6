// The facade's metadata inventory: the findings of every kind on the selected
// document, its information entries, and the removal of every removable kind.
#include "document/VovovODEDocument.h"
#include "document/VovovODEPageTree.h"
#include "document/VovovODEWalkMemo.h"
#include "facade/VovovODE.h"
#include "facade/VovovODEGuarded.h"
#include "inventory/VovovODEMetadataKinds.h"

namespace ostrinel {

std::vector<TPDFFinding> TVovovODE::ListFindings() {
  return Guarded(std::vector<TPDFFinding>(), [&] {
    std::vector<TPDFFinding> findings;
    TPDFDocument* document = selectedDocument_;
    if (document == nullptr || !document->CanChangeObjects()) return findings;
    // Finders only read: they share what their walks learn.
    TPDFWalkMemoScope memo(*document);
    for (const TPDFMetadataKind& kind : MetadataKinds()) kind.Find(*document, findings);
    return findings;
  });
}

std::vector<TPDFInformationEntry> TVovovODE::GetInformation() {
  return Guarded(std::vector<TPDFInformationEntry>(), [&] {
    TPDFDocument* document = selectedDocument_;
    if (document == nullptr || !document->CanChangeObjects()) {
      return std::vector<TPDFInformationEntry>();
    }
    return ReadInformation(*document);
  });
}

int TVovovODE::RemoveAllMetadata() {
  return Guarded(0, [&] {
    TPDFDocument* document = selectedDocument_;
    if (document == nullptr || !document->CanChangeObjects()) return 0;
    bool all = true;
    for (const TPDFMetadataKind& kind : MetadataKinds()) {
      if (kind.Remove != nullptr) all = kind.Remove(*document) && all;
    }
    return all ? 1 : 0;
  });
}

int TVovovODE::GetPageCount() {
  return Guarded(0, [&] {
    if (selectedDocument_ == nullptr || selectedDocument_->PageTree == nullptr) return 0;
    return static_cast<int>(selectedDocument_->PageTree->GetPageCount());
  });
}

}  // namespace ostrinel
