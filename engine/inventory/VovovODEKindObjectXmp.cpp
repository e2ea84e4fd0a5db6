// object-xmp: XMP packets (/Metadata) on objects other than the catalog:
// pages, images, forms, fonts, ICC profiles, annotations. Catalog-only
// cleaners leave them; the remover takes the key out, and the writer then
// leaves out the packet that nothing reaches any more.
#include "document/VovovODEDocument.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "object-xmp";
constexpr std::string_view kMetadataKey[] = {"Metadata"};

// The packet's size, or what stands there in place of a stream.
std::string PacketDetail(TPDFDictionary* dict) {
  auto* stream = PDFCast<TPDFStream>(dict->GetValue("Metadata", true));
  if (stream == nullptr) return "no stream";
  return XmpPacketDetail(*stream);
}

void FindObjectXmp(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  TPDFDictionary* catalog = document.GetRoot();
  std::vector<TPDFReachedDictionary> found;
  std::vector<std::string> details;
  VisitReachableDictionaries(document, kMetadataKey, [&](const TPDFReachedDictionary& reached) {
    if (reached.Dictionary == catalog || reached.Dictionary->IndexOfKey("Metadata") < 0) return;
    found.push_back(reached);
    details.push_back(PacketDetail(reached.Dictionary));
  });
  std::vector<std::string> places = PlacesOf(document, found);
  for (size_t i = 0; i < found.size(); ++i) findings.push_back({kKind, places[i], details[i]});
}

bool RemoveObjectXmp(TPDFDocument& document) {
  if (!document.CanChangeObjects()) return false;
  TPDFDictionary* catalog = document.GetRoot();
  VisitReachableDictionaries(document, kMetadataKey,
                             [catalog](const TPDFReachedDictionary& reached) {
                               if (reached.Dictionary == catalog) return;
                               while (reached.Dictionary->IndexOfKey("Metadata") >= 0)
                                 reached.Dictionary->RemoveKey("Metadata");
                             });
  return true;
}

}  // namespace

TPDFMetadataKind ObjectXmpKind() {
  return {kKind, FindObjectXmp, RemoveObjectXmp};
}

}  // namespace ostrinel
