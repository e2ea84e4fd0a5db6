// The document information dictionary: one finding per entry. Removing it
// takes /Info out of the trailer; the writer then leaves the dictionary out,
// as nothing reaches it any more.
#include "document/VovovODEDocument.h"
#include "inventory/VovovODEInformation.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

constexpr char kWhere[] = "trailer /Info";

void FindInfo(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  for (const TPDFInformationEntry& entry : ReadInformation(document)) {
    findings.push_back({"info", kWhere, entry.Key + ": " + entry.Value});
  }
}

bool RemoveInfo(TPDFDocument& document) {
  if (!document.CanChangeObjects() || document.Trailer == nullptr) return false;
  document.Trailer->RemoveKey("Info");
  return true;
}

}  // namespace

TPDFMetadataKind InfoKind() {
  return {"info", FindInfo, RemoveInfo};
}

}  // namespace ostrinel
