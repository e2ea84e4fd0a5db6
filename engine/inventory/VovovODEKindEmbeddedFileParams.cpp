// embedded-file-params: what an attachment's /Params says of the file beyond
// its bytes: when it was made and last changed, and the Mac OS creator, type
// and resource fork. The bytes, /Size and /CheckSum stay: they are the
// attachment, and a reader checks the bytes against them.
#include <string>

#include "document/VovovODEDocument.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "inventory/VovovODEEmbeddedFiles.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEPDFText.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "embedded-file-params";
constexpr const char* kParamsKeys[] = {"CreationDate", "ModDate", "Mac"};

TPDFDictionary* Params(TPDFDocument& document, TPDFStream* file) {
  return PDFCast<TPDFDictionary>(
      document.ReadableObject(file->GetDictionary()->GetValue("Params")));
}

// "/ModDate D:2024...", or "/Mac Creator, Subtype" (the keys of the Mac OS
// dictionary: its values are four-byte codes, not text).
std::string ParamDetail(TPDFDocument& document, TPDFDictionary* params, const std::string& key) {
  TPDFObject* value = document.ReadableObject(params->GetValue(key));
  std::string detail = "/" + key;
  if (auto* text = PDFCast<TPDFString>(value))
    return detail + " " + TextStringToUtf8(text->GetBytes());
  auto* dict = PDFCast<TPDFDictionary>(value);
  TPDFName* name = nullptr;
  TPDFObject* item = nullptr;
  for (int i = 0; dict != nullptr && dict->GetEntry(i, name, item); ++i) {
    detail += (i == 0 ? " " : ", ") + name->GetName();
  }
  return detail;
}

void FindEmbeddedFileParams(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  VisitEmbeddedFiles(document, [&](const TPDFEmbeddedFile& found) {
    TPDFDictionary* params = Params(document, found.File);
    if (params == nullptr) return;
    for (const char* key : kParamsKeys) {
      if (params->IndexOfKey(key) < 0) continue;
      findings.push_back({kKind, ObjectPlace(found.ObjectNumber, found.Generation),
                          ParamDetail(document, params, key)});
    }
  });
}

bool RemoveEmbeddedFileParams(TPDFDocument& document) {
  if (!document.CanChangeObjects()) return false;
  VisitEmbeddedFiles(document, [&document](const TPDFEmbeddedFile& found) {
    TPDFDictionary* params = Params(document, found.File);
    for (const char* key : kParamsKeys) {
      while (params != nullptr && params->IndexOfKey(key) >= 0) params->RemoveKey(key);
    }
  });
  return true;
}

}  // namespace

TPDFMetadataKind EmbeddedFileParamsKind() {
  return {kKind, FindEmbeddedFileParams, RemoveEmbeddedFileParams};
}

}  // namespace ostrinel
