// embedded-file: files attached to the document (through the /EmbeddedFiles
// name tree, file attachment annotations or any other file specification),
// with the dates their /Params keep. Reported only: an attachment is content
// the author chose to share, and a clean leaves it as it is.
#include <unordered_set>

#include "document/VovovODEDocument.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEPDFText.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "embedded-file";
// The keys of /EF, one per platform's form of the file name.
constexpr std::string_view kFilesKey[] = {"EF"};
constexpr const char* kFileKeys[] = {"UF", "F", "DOS", "Mac", "Unix"};

std::string TextEntry(TPDFDictionary* dict, const char* key) {
  auto* text = PDFCast<TPDFString>(dict != nullptr ? dict->GetValue(key, true) : nullptr);
  return text != nullptr ? TextStringToUtf8(text->GetBytes()) : std::string();
}

// "minutes.txt, 42 bytes, created D:2024..., modified D:2024...". The size
// is the one /Params /Size states: an attachment is never inflated to count
// its bytes, as a few hundred bytes of it can inflate to gigabytes.
std::string FileDetail(TPDFDictionary* spec, TPDFStream* file) {
  std::string name = TextEntry(spec, "UF");
  if (name.empty()) name = TextEntry(spec, "F");
  auto* params = PDFCast<TPDFDictionary>(file->GetDictionary()->GetValue("Params", true));
  const int64_t size = params != nullptr ? params->GetIntegerEntry("Size", -1) : -1;
  std::string detail = (name.empty() ? "no name" : name) + ", ";
  detail += size >= 0 ? std::to_string(size) + " bytes" : "size not stated";
  if (std::string created = TextEntry(params, "CreationDate"); !created.empty()) {
    detail += ", created " + created;
  }
  if (std::string modified = TextEntry(params, "ModDate"); !modified.empty()) {
    detail += ", modified " + modified;
  }
  return detail;
}

void FindEmbeddedFile(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  std::unordered_set<const TPDFStream*> listed;
  VisitReachableDictionaries(document, kFilesKey, [&](const TPDFReachedDictionary& reached) {
    auto* files = PDFCast<TPDFDictionary>(reached.Dictionary->GetValue("EF", true));
    if (files == nullptr) return;
    for (const char* key : kFileKeys) {
      auto* ref = PDFCast<TPDFIndRef>(files->GetValue(key));
      auto* file = PDFCast<TPDFStream>(files->GetValue(key, true));
      if (file == nullptr || !listed.insert(file).second) continue;
      std::string place = ref != nullptr ? ObjectPlace(ref->GetObjectNumber(), ref->GetGeneration())
                                         : ObjectPlace(reached.ObjectNumber, reached.Generation);
      findings.push_back({kKind, place, FileDetail(reached.Dictionary, file)});
    }
  });
}

}  // namespace

TPDFMetadataKind EmbeddedFileKind() {
  return {kKind, FindEmbeddedFile, nullptr};
}

}  // namespace ostrinel
