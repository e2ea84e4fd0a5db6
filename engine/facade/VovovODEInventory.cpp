// The facade's metadata inventory: the findings of every kind on the selected
// document, its information entries, and the removal of every removable kind.
#include "document/VovovODEDocument.h"
#include "document/VovovODEPageTree.h"
#include "document/VovovODEWalkMemo.h"
#include "facade/VovovODE.h"
#include "facade/VovovODEGuarded.h"
#include "inventory/VovovODEEmbeddedFiles.h"
#include "inventory/VovovODEImageMetadata.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "support/VovovODEPDFText.h"

namespace ostrinel {

// Findings made after the budget ran out miss what was not decoded.
std::vector<TPDFFinding> TVovovODE::ListFindings() {
  lastFailure_.clear();
  return Guarded(std::vector<TPDFFinding>(), [&] {
    std::vector<TPDFFinding> findings;
    TPDFDocument* document = selectedDocument_;
    if (document == nullptr || !document->CanChangeObjects()) return findings;
    {
      // Finders only read: they share what their walks learn.
      TPDFWalkMemoScope memo(*document);
      for (const TPDFMetadataKind& kind : MetadataKinds()) kind.Find(*document, findings);
    }
    if (BudgetSpent()) findings.clear();
    return findings;
  });
}

std::vector<TPDFInformationEntry> TVovovODE::GetInformation() {
  lastFailure_.clear();
  return Guarded(std::vector<TPDFInformationEntry>(), [&] {
    TPDFDocument* document = selectedDocument_;
    if (document == nullptr || !document->CanChangeObjects()) {
      return std::vector<TPDFInformationEntry>();
    }
    std::vector<TPDFInformationEntry> entries = ReadInformation(*document);
    if (BudgetSpent()) entries.clear();
    return entries;
  });
}

int TVovovODE::SetInformationEntry(const TPDFInformationEntry& entry) {
  return Guarded(0, [&] {
    TPDFDocument* document = selectedDocument_;
    if (document == nullptr || !document->CanChangeObjects()) return 0;
    const bool set = entry.IsText
                         ? document->SetInformation(entry.Key, PDFTextToWide(entry.Value))
                         : document->SetInformationName(entry.Key, entry.Value);
    return set ? 1 : 0;
  });
}

int TVovovODE::RemoveAllMetadata() {
  lastFailure_.clear();
  return Guarded(0, [&] {
    TPDFDocument* document = selectedDocument_;
    if (document == nullptr || !document->CanChangeObjects()) return 0;
    bool all = true;
    // The image kinds cut their segments together, each image once.
    TImageMetadataCuts cuts(*document);
    for (const TPDFMetadataKind& kind : MetadataKinds()) {
      if (kind.Remove != nullptr) all = kind.Remove(*document) && all;
    }
    all = cuts.Apply() && all;
    return all && !BudgetSpent() ? 1 : 0;
  });
}

int TVovovODE::RemoveAttachments() {
  lastFailure_.clear();
  return Guarded(0, [&] {
    TPDFDocument* document = selectedDocument_;
    if (document == nullptr || !ostrinel::RemoveAttachments(*document)) return 0;
    return BudgetSpent() ? 0 : 1;
  });
}

int TVovovODE::GetPageCount() {
  return Guarded(0, [&] {
    if (selectedDocument_ == nullptr || selectedDocument_->PageTree == nullptr) return 0;
    return static_cast<int>(selectedDocument_->PageTree->GetPageCount());
  });
}

}  // namespace ostrinel
