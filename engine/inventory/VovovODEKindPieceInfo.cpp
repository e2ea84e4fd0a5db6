// piece-info: /PieceInfo, the private data an editing application keeps on
// the catalog, pages and form XObjects (its name, its own dictionary of
// edit state, often a modification date and an author).
#include "document/VovovODEDocument.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "piece-info";
constexpr std::string_view kPieceInfoKey[] = {"PieceInfo"};

// The names of the applications that left data, comma separated.
std::string ApplicationNames(TPDFDictionary* dict) {
  auto* pieces = PDFCast<TPDFDictionary>(dict->GetValue("PieceInfo", true));
  if (pieces == nullptr) return "no dictionary";
  std::string names;
  TPDFName* key = nullptr;
  TPDFObject* value = nullptr;
  for (int i = 0; pieces->GetEntry(i, key, value); ++i) {
    names += (names.empty() ? "" : ", ") + key->GetName();
  }
  return names.empty() ? "empty" : names;
}

void FindPieceInfo(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  std::vector<TPDFReachedDictionary> found;
  std::vector<std::string> details;
  VisitReachableDictionaries(document, kPieceInfoKey, [&](const TPDFReachedDictionary& reached) {
    if (reached.Dictionary->IndexOfKey("PieceInfo") < 0) return;
    found.push_back(reached);
    details.push_back(ApplicationNames(reached.Dictionary));
  });
  std::vector<std::string> places = PlacesOf(document, found);
  for (size_t i = 0; i < found.size(); ++i) findings.push_back({kKind, places[i], details[i]});
}

bool RemovePieceInfo(TPDFDocument& document) {
  if (!document.CanChangeObjects()) return false;
  VisitReachableDictionaries(document, kPieceInfoKey, [](const TPDFReachedDictionary& reached) {
    while (reached.Dictionary->IndexOfKey("PieceInfo") >= 0) {
      reached.Dictionary->RemoveKey("PieceInfo");
    }
  });
  return true;
}

}  // namespace

TPDFMetadataKind PieceInfoKind() {
  return {kKind, FindPieceInfo, RemovePieceInfo};
}

}  // namespace ostrinel
