#include "inventory/VovovODEMetadataKinds.h"

namespace ostrinel {

// Each kind's finder and remover, defined in its own file
// (VovovODEKind<Name>.cpp), in report order.
TPDFMetadataKind XmpKind();
TPDFMetadataKind InfoKind();

const std::vector<TPDFMetadataKind>& MetadataKinds() {
  static const std::vector<TPDFMetadataKind> kinds = {
      XmpKind(),
      InfoKind(),
  };
  return kinds;
}

const TPDFMetadataKind* FindMetadataKind(std::string_view kind) {
  for (const TPDFMetadataKind& item : MetadataKinds()) {
    if (item.Kind == kind) return &item;
  }
  return nullptr;
}

}  // namespace ostrinel
