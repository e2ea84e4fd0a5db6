// What the four image kinds (image-exif, image-xmp, image-iptc,
// image-comment; VovovODEKindImage*.cpp) share: the metadata segments of the
// JPEG data of every DCTDecode image the document reaches, and the metadata
// boxes of every JPXDecode image's JP2 data (VovovODEJpxImage.h), found and
// cut without decoding or re-encoding a pixel.
#pragma once

#include <string_view>
#include <vector>

#include "filters/VovovODEJpegSegments.h"
#include "inventory/VovovODEFinding.h"

namespace ostrinel {

class TPDFDocument;

// Appends one finding of kind for every image whose JPEG data holds
// segments of segmentKind: where the image is, and the segments' size. When
// the filters before DCTDecode cannot be written again, the detail ends in
// ", not changed". With reportUnreadable, an image whose JPEG marker
// structure (or JP2 box structure) does not parse gives a finding with the
// detail "not changed" (one kind reports those, so that each such image is
// listed once).
void FindImageMetadata(TPDFDocument& document, std::string_view kind, TJpegMetadata segmentKind,
                       bool reportUnreadable, std::vector<TPDFFinding>& findings);

// Cuts the segments of segmentKind out of every image that holds some and
// whose filters can be written again; /Length follows. Images whose data
// does not parse are left alone. While a TImageMetadataCuts of the document
// gathers kinds, only notes segmentKind for its Apply. False, changing
// nothing, when the document's objects cannot be changed.
bool RemoveImageMetadata(TPDFDocument& document, TJpegMetadata segmentKind);

// The image removers of one remove of every kind, run as one: while the
// scope lasts, RemoveImageMetadata notes its kind, and Apply cuts every kind
// noted out of each image in one pass, so an image is decoded and encoded
// again once, not once per kind. A scope within another leaves the gathering
// to the outer one.
class TImageMetadataCuts {
 public:
  explicit TImageMetadataCuts(TPDFDocument& document);
  ~TImageMetadataCuts();
  TImageMetadataCuts(const TImageMetadataCuts&) = delete;
  TImageMetadataCuts& operator=(const TImageMetadataCuts&) = delete;

  void Note(TJpegMetadata kind);
  // Cuts the kinds noted (RemoveImageMetadata without a scope, for all of
  // them together) and forgets them. False, changing nothing, when the
  // document's objects cannot be changed.
  bool Apply();

 private:
  TPDFDocument& document_;
  bool owns_ = false;
  std::vector<TJpegMetadata> kinds_;
};

}  // namespace ostrinel
