/*
 * Gathers the separately defined kinds into one table and answers questions about a kind from its
 * name. The table is built from the factory functions on the first call of MetadataKinds and
 * shared by later calls, and FindMetadataKind scans it. The two predicates compare the name alone
 * and do not consult the table, so a kind that is renamed has to be changed in them too.
 */
#include "inventory/VovovODEMetadataKinds.h"

namespace ostrinel {

// Each kind's finder and remover, defined in its own file
// (VovovODEKind<Name>.cpp), in report order.
TPDFMetadataKind XmpKind();
TPDFMetadataKind InfoKind();
TPDFMetadataKind ObjectXmpKind();
TPDFMetadataKind PieceInfoKind();
TPDFMetadataKind ThumbnailKind();
TPDFMetadataKind AnnotationAuthorKind();
TPDFMetadataKind AnnotationDateKind();
TPDFMetadataKind ImageExifKind();
TPDFMetadataKind ImageXmpKind();
TPDFMetadataKind ImageIptcKind();
TPDFMetadataKind ImageCommentKind();
TPDFMetadataKind EmbeddedFileKind();
TPDFMetadataKind EmbeddedFileParamsKind();
TPDFMetadataKind WebCaptureKind();
TPDFMetadataKind DocumentIdKind();
TPDFMetadataKind SignatureKind();
TPDFMetadataKind EarlierRevisionKind();
TPDFMetadataKind UnreferencedObjectKind();

const std::vector<TPDFMetadataKind>& MetadataKinds() {
  // Built once, on the first call, and const from then on, so the pointers FindMetadataKind
  // returns into it stay valid.
  static const std::vector<TPDFMetadataKind> kinds = {
      XmpKind(),
      InfoKind(),
      ObjectXmpKind(),
      PieceInfoKind(),
      ThumbnailKind(),
      AnnotationAuthorKind(),
      AnnotationDateKind(),
      ImageExifKind(),
      ImageXmpKind(),
      ImageIptcKind(),
      ImageCommentKind(),
      EmbeddedFileKind(),
      EmbeddedFileParamsKind(),
      WebCaptureKind(),
      DocumentIdKind(),
      SignatureKind(),
      EarlierRevisionKind(),
      UnreferencedObjectKind(),
  };
  return kinds;
}

bool IsDroppedByRewrite(std::string_view kind) {
  return kind == "earlier-revision" || kind == "unreferenced-object";
}

bool IsRemovedWithAttachments(std::string_view kind) {
  return kind == "embedded-file";
}

const TPDFMetadataKind* FindMetadataKind(std::string_view kind) {
  for (const TPDFMetadataKind& item : MetadataKinds()) {
    // The whole text is compared, case included: "XMP" does not find "xmp".
    if (item.Kind == kind) return &item;
  }
  return nullptr;
}

}  // namespace ostrinel
