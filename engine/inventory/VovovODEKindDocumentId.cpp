// document-id: the trailer's /ID, two byte strings that every copy and
// version of a file shares with the file it came from, so they link a cleaned
// file to its original. The remover does not change them in memory: it asks
// the writer for a new /ID, the digest of the file written (see
// SetNewDocumentId in VovovODEDocumentWriting.cpp).
#include "inventory/VovovODEKindDocumentId.h"

#include <algorithm>

#include "document/VovovODEDocument.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "document-id";
constexpr char kWhere[] = "trailer /ID";
// /ID has two elements; a hostile array of millions is not spelled out.
constexpr int kMaxElementsListed = 2;
// An element longer than this is shown cut: real ones are 16 bytes.
constexpr size_t kMaxElementBytesShown = 32;

// RC4 and AES-128 keys derive from the first element: it cannot change
// without the passwords changing too.
bool KeyDerivesFromFirst(TPDFDocument& document) {
  return document.GetEncryptionState() != 0 && !document.Encryption.UsesAESV3;
}

std::string HexOf(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < std::min(bytes.size(), kMaxElementBytesShown); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return bytes.size() > kMaxElementBytesShown ? hex + "..." : hex;
}

// The string elements of /ID, at most kMaxElementsListed of them.
std::vector<std::string> Elements(TPDFArray* ids) {
  std::vector<std::string> elements;
  for (int i = 0; ids != nullptr && i < std::min(ids->Count(), kMaxElementsListed); ++i) {
    if (auto* text = PDFCast<TPDFString>(ids->GetItem(i))) elements.push_back(text->GetBytes());
  }
  return elements;
}

// "<hex> <hex>"; a first element the key derives from is named as the one
// that stays.
void FindDocumentId(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  TPDFObject* value = document.Trailer->GetValue("ID", true);
  if (value == nullptr) return;
  std::string detail;
  for (const std::string& element : Elements(PDFCast<TPDFArray>(value))) {
    detail += (detail.empty() ? "<" : " <") + HexOf(element) + ">";
  }
  if (detail.empty()) detail = "no strings";
  if (KeyDerivesFromFirst(document)) {
    detail +=
        std::string(", the first kept: the encryption key derives from it, ") + kNotChangedDetail;
  }
  findings.push_back({kKind, kWhere, detail});
}

bool RemoveDocumentId(TPDFDocument& document) {
  if (!document.CanChangeObjects()) return false;
  TPDFObject* value = document.Trailer->GetValue("ID", true);
  if (value == nullptr) return true;
  document.ReplacedDocumentId = Elements(PDFCast<TPDFArray>(value));
  document.NewDocumentId = true;
  return true;
}

}  // namespace

TPDFMetadataKind DocumentIdKind() {
  return {kKind, FindDocumentId, RemoveDocumentId};
}

bool DocumentIdReplaced(TPDFDocument& written, TPDFDocument& saved) {
  const std::vector<std::string>& old = saved.ReplacedDocumentId;
  auto* ids = PDFCast<TPDFArray>(written.Trailer->GetValue("ID", true));
  const std::vector<std::string> now = Elements(ids);
  for (size_t i = 0; i < now.size(); ++i) {
    if (i == 0 && KeyDerivesFromFirst(saved)) continue;
    if (std::find(old.begin(), old.end(), now[i]) != old.end()) return false;
  }
  return true;
}

}  // namespace ostrinel
