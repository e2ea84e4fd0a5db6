// embedded-file: files attached to the document (through the /EmbeddedFiles
// name tree, file attachment annotations or any other file specification).
// An attachment is content the author chose to share: remove --all leaves it
// (its own dates go with embedded-file-params), and only remove
// --attachments takes it out (RemoveAttachments in VovovODEAttachmentRemoval.cpp).
#include "document/VovovODEDocument.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "inventory/VovovODEEmbeddedFiles.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEPDFText.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "embedded-file";

std::string TextEntry(TPDFDictionary* dict, const char* key) {
  auto* text = PDFCast<TPDFString>(dict != nullptr ? dict->GetValue(key, true) : nullptr);
  return text != nullptr ? TextStringToUtf8(text->GetBytes()) : std::string();
}

// "minutes.txt, 42 bytes". The size is the one /Params /Size states: an
// attachment is never inflated to count its bytes, as a few hundred bytes of
// it can inflate to gigabytes.
std::string FileDetail(TPDFDictionary* spec, TPDFStream* file) {
  std::string name = TextEntry(spec, "UF");
  if (name.empty()) name = TextEntry(spec, "F");
  auto* params = PDFCast<TPDFDictionary>(file->GetDictionary()->GetValue("Params", true));
  const int64_t size = params != nullptr ? params->GetIntegerEntry("Size", -1) : -1;
  std::string detail = (name.empty() ? "no name" : name) + ", ";
  return detail + (size >= 0 ? std::to_string(size) + " bytes" : "size not stated");
}

void FindEmbeddedFile(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  VisitEmbeddedFiles(document, [&findings](const TPDFEmbeddedFile& found) {
    findings.push_back({kKind, ObjectPlace(found.ObjectNumber, found.Generation),
                        FileDetail(found.Spec, found.File)});
  });
}

}  // namespace

TPDFMetadataKind EmbeddedFileKind() {
  return {kKind, FindEmbeddedFile, nullptr};
}

}  // namespace ostrinel
