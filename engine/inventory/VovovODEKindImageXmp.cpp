// image-xmp: XMP packets (APP1 of JPEG, the XMP uuid box of JPEG 2000) that
// editors write into the picture: creator, tools, edit history.
// Only the segments or boxes are cut; the image data stays byte for byte.
#include "inventory/VovovODEImageMetadata.h"
#include "inventory/VovovODEMetadataKinds.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "image-xmp";

void FindImageXmp(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  FindImageMetadata(document, kKind, TJpegMetadata::kXmp, /*reportUnreadable=*/false, findings);
}

bool RemoveImageXmp(TPDFDocument& document) {
  return RemoveImageMetadata(document, TJpegMetadata::kXmp);
}

}  // namespace

TPDFMetadataKind ImageXmpKind() {
  return {kKind, FindImageXmp, RemoveImageXmp};
}

}  // namespace ostrinel
