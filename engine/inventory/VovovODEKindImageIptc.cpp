// image-iptc: the Photoshop resource block (APP13) with its IPTC
// record: by-line, caption, keywords, place.
// Only the segments are cut; the image data stays byte for byte.
#include "inventory/VovovODEImageMetadata.h"
#include "inventory/VovovODEMetadataKinds.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "image-iptc";

void FindImageIptc(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  FindImageMetadata(document, kKind, TJpegMetadata::kIptc, /*reportUnreadable=*/false, findings);
}

bool RemoveImageIptc(TPDFDocument& document) {
  return RemoveImageMetadata(document, TJpegMetadata::kIptc);
}

}  // namespace

TPDFMetadataKind ImageIptcKind() {
  return {kKind, FindImageIptc, RemoveImageIptc};
}

}  // namespace ostrinel
