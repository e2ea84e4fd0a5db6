/*
 * Looks under /EF of each dictionary the document walk hands over and passes every distinct stream
 * found there to the caller, together with its specification.
 */
#include "inventory/VovovODEEmbeddedFiles.h"

#include <string_view>
#include <unordered_set>

#include "document/VovovODEDocument.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

constexpr std::string_view kFilesKey[] = {"EF"};
// The keys of /EF, one per platform's form of the file name.
constexpr const char* kFileKeys[] = {"UF", "F", "DOS", "Mac", "Unix"};

}  // namespace

void VisitEmbeddedFiles(TPDFDocument& document,
                        const std::function<void(const TPDFEmbeddedFile&)>& visit) {
  // Shared by the whole walk, so a stream met again is skipped and keeps the first specification
  // that named it.
  std::unordered_set<const TPDFStream*> visited;
  VisitReachableDictionaries(document, kFilesKey, [&](const TPDFReachedDictionary& reached) {
    auto* files = PDFCast<TPDFDictionary>(reached.Dictionary->GetValue("EF", true));
    if (files == nullptr) return;
    for (const char* key : kFileKeys) {
      // Taken from the unresolved value, as the stream itself does not give its number here: /F 12
      // 0 R in object 7 reports 12, a stream in place 7.
      auto* ref = PDFCast<TPDFIndRef>(files->GetValue(key));
      auto* file = PDFCast<TPDFStream>(document.ReadableObject(files->GetValue(key)));
      if (file == nullptr || !visited.insert(file).second) continue;
      TPDFEmbeddedFile found{reached.Dictionary, file, reached.ObjectNumber, reached.Generation};
      if (ref != nullptr) {
        found.ObjectNumber = ref->GetObjectNumber();
        found.Generation = ref->GetGeneration();
      }
      visit(found);
    }
  });
}

}  // namespace ostrinel
