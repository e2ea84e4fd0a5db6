// The JP2 data of image streams whose last filter is JPXDecode: its metadata
// boxes listed for the image finders and cut by the image removers
// (VovovODEImageMetadata.cpp), through the filters before JPXDecode as the
// JPEG images' segments are (VovovODEJpegImage.h). Every decoding is
// charged to the document's decode budget.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/VovovODEFinding.h"
#include "inventory/VovovODEJp2Boxes.h"

namespace ostrinel {

class TPDFStream;

// True when the last name of stream's /Filter is JPXDecode.
bool IsJpxStream(TPDFStream* stream);

// FindJp2Metadata of the data of a stream for which IsJpxStream holds:
// behind JPXDecode alone the raw data is read in place, behind other filters
// it is decoded whole (up to kMaxJpegImageBytes, within the budget). nullopt
// as FindJp2Metadata gives it, and for data that does not decode.
std::optional<std::vector<TJp2MetadataBox>> ReadJp2Metadata(TPDFStream* stream);

// The detail of a finding for the boxes of kind among boxes, which box
// types and their size: "xml box, 120 bytes", "3 boxes (xml, jp2i, uinf),
// 412 bytes"; empty when there are none.
std::string Jp2BoxesDetail(const std::vector<TJp2MetadataBox>& boxes, TJpegMetadata kind);

// Appends the finding of kind for the JPX image stream at place when its
// data holds boxes of boxKind (", not changed" when its filters cannot be
// written again); with reportUnreadable, "not changed" for a JP2 file whose
// boxes do not walk.
void FindJpxImageMetadata(TPDFStream* stream, const std::string& place, std::string_view kind,
                          TJpegMetadata boxKind, bool reportUnreadable,
                          std::vector<TPDFFinding>& findings);

// Cuts the boxes of kinds out of the JPX image stream when it holds some
// and its filters can be written again (CutJpegSegments, which keeps every
// other byte); /Length follows. Data that does not walk is left alone.
void CutJpxImageMetadata(TPDFStream* stream, const std::vector<TJpegMetadata>& kinds);

}  // namespace ostrinel
