// image-comment: comment segments (COM) of JPEG, free text that scanners and
// editors leave, and the xml, jp2i (rights) and uinf (UUID info with a URL)
// boxes of JPEG 2000. Comments inside a JPEG 2000 code stream stay: the code
// stream is never changed.
// Only the segments or boxes are cut; the image data stays byte for byte.
#include "inventory/VovovODEImageMetadata.h"
#include "inventory/VovovODEMetadataKinds.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "image-comment";

void FindImageComment(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  FindImageMetadata(document, kKind, TJpegMetadata::kComment, /*reportUnreadable=*/false, findings);
}

bool RemoveImageComment(TPDFDocument& document) {
  return RemoveImageMetadata(document, TJpegMetadata::kComment);
}

}  // namespace

TPDFMetadataKind ImageCommentKind() {
  return {kKind, FindImageComment, RemoveImageComment};
}

}  // namespace ostrinel
