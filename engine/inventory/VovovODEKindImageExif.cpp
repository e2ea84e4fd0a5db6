// image-exif: the camera's Exif block (APP1): make, model, serial number, author,
// date and often the GPS position where the picture was taken. This kind
// also lists the JPEG images whose marker structure does not parse, with the
// detail "not changed": they are left as they are.
// Only the segments are cut; the image data stays byte for byte.
#include "inventory/VovovODEImageMetadata.h"
#include "inventory/VovovODEMetadataKinds.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "image-exif";

void FindImageExif(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  FindImageMetadata(document, kKind, TJpegMetadata::kExif, /*reportUnreadable=*/true, findings);
}

bool RemoveImageExif(TPDFDocument& document) {
  return RemoveImageMetadata(document, TJpegMetadata::kExif);
}

}  // namespace

TPDFMetadataKind ImageExifKind() {
  return {kKind, FindImageExif, RemoveImageExif};
}

}  // namespace ostrinel
