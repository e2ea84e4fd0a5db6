// image-comment: comment segments (COM), free text that scanners and
// editors leave.
// Only the segments are cut; the image data stays byte for byte.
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
