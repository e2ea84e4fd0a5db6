#include "facade/VovovODEVerification.h"

#include <memory>

#include "crypto/VovovODECipherSelfTest.h"
#include "document/VovovODEDocument.h"
#include "document/VovovODEPageTree.h"
#include "document/VovovODEWalkMemo.h"
#include "inventory/VovovODEKindDocumentId.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "support/VovovODEFileNameBytes.h"
#include "support/VovovODEFiles.h"

namespace ostrinel {
namespace {

bool SamePages(TPDFDocument& written, TPDFDocument& saved) {
  const int32_t count = saved.PageTree->GetPageCount();
  if (written.PageTree->GetPageCount() != count) return false;
  if (count == 0) return true;
  // A /Count that claims more pages than the tree holds is written as it
  // stands: the last page must be found in the written file only where the
  // document itself has it.
  return saved.PageTree->FindPage(count) == nullptr || written.PageTree->FindPage(count) != nullptr;
}

// Every file has an /ID again once written: a new one, which must hold none
// of the elements removed.
bool HoldsNone(TPDFDocument& written, TPDFDocument& saved,
               const std::vector<std::string>& absentKinds) {
  if (absentKinds.empty()) return true;
  if (!written.CanChangeObjects()) return false;
  TPDFWalkMemoScope memo(written);
  for (const std::string& name : absentKinds) {
    if (name == "document-id") {
      if (!DocumentIdReplaced(written, saved)) return false;
      continue;
    }
    const TPDFMetadataKind* kind = FindMetadataKind(name);
    if (kind == nullptr) return false;
    std::vector<TPDFFinding> findings;
    kind->Find(written, findings);
    for (const TPDFFinding& finding : findings) {
      // Data the remover leaves alone on purpose is listed again, unchanged.
      if (!finding.Detail.ends_with(kNotChangedDetail)) return false;
    }
  }
  return true;
}

}  // namespace

bool VerifyWrittenFile(const std::string& writtenPath, TPDFDocument& saved,
                       const std::vector<std::string>& absentKinds) {
  // Reloading an encrypted file proves nothing of a cipher that errs the same
  // way both directions: its known answers must hold first.
  if (saved.GetEncryptionState() != 0 && !OwnCiphersPassKnownAnswers()) return false;
  auto written = std::make_unique<TPDFDocument>();
  written->Password = saved.Password;
  // Most checks read the catalog alone; a kind that walks the document
  // scans what it passes.
  written->ScanObjectsOnLoad = false;
  auto stream =
      OpenWideFileStream(FileNameBytesToWide(writtenPath),
                         TVovovODEWideFileStream::kModeRead | TVovovODEWideFileStream::kShareRead);
  if (stream == nullptr || !written->LoadFromStream(*stream)) return false;
  // A written file whose decode budget ran out while it was checked was
  // checked only in part.
  return SamePages(*written, saved) && written->GetXMPMetadata() == saved.GetXMPMetadata() &&
         HoldsNone(*written, saved, absentKinds) && !written->DecodeBudget.Exhausted();
}

}  // namespace ostrinel
