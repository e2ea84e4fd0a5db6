// The JPEG data of image streams whose last filter is DCTDecode, read through
// the filters before it and written back through the same filters, so the
// image keeps its filter chain and the JPEG bytes change only where metadata
// segments are cut out. Every decoding is charged to the document's decode
// budget.
#pragma once

#include <optional>
#include <vector>

#include "filters/VovovODEJpegSegments.h"

namespace ostrinel {

class TPDFStream;

// True when the last name of stream's /Filter is DCTDecode (or DCT).
bool IsJpegStream(TPDFStream* stream);

// True when every filter before DCTDecode can be written again as it was
// read: FlateDecode without a predictor, ASCIIHexDecode, ASCII85Decode
// (long or short names). Other filters (LZW, run length, crypt filters,
// predictors) are read but never written, so such data is left alone. The
// same holds before JPXDecode: JPEG 2000 data is cut as JPEG data is.
bool CanRewriteJpegStream(TPDFStream* stream);

// The metadata segments of the JPEG data of a stream for which IsJpegStream
// holds: FindJpegMetadata of that data. Behind DCTDecode alone the raw data
// is read in place; behind other filters it is decoded in pieces, and only
// up to the first scan, before which every metadata segment stands: a large
// image is never decoded whole for its segments, nor held. nullopt as
// FindJpegMetadata gives it, and for data that does not decode as far as
// the first scan (damaged, past kMaxJpegImageBytes, or the document's decode
// budget spent).
std::optional<std::vector<TJpegSegment>> ReadJpegSegments(TPDFStream* stream);

// Cuts segments (ReadJpegSegments's, or some of them; for JPEG 2000 data,
// the byte ranges of its boxes) out of the stream's JPEG data and stores
// the rest, encoded through the filters before DCTDecode in reverse order;
// /Length follows, /Filter and /DecodeParms stay. Behind filters, the data
// is decoded, cut and encoded again as it comes: with Flate next to
// DCTDecode, the image is never held whole. False, changing nothing, when
// CanRewriteJpegStream does not hold, when the data does not decode whole
// (damaged, past kMaxJpegImageBytes, or the budget spent) or an encoder
// fails.
bool CutJpegSegments(TPDFStream* stream, std::vector<TJpegSegment> segments);

}  // namespace ostrinel
