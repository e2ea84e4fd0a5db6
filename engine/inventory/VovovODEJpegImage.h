// The JPEG data of image streams whose last filter is DCTDecode, read through
// the filters before it and written back through the same filters, so the
// image keeps its filter chain and the JPEG bytes change only where metadata
// segments are cut out.
#pragma once

#include <string>
#include <string_view>

namespace ostrinel {

class TPDFStream;

// True when the last name of stream's /Filter is DCTDecode (or DCT).
bool IsJpegStream(TPDFStream* stream);

// True when every filter before DCTDecode can be written again as it was
// read: FlateDecode without a predictor, ASCIIHexDecode, ASCII85Decode
// (long or short names). Other filters (LZW, run length, crypt filters,
// predictors) are read but never written, so such data is left alone.
bool CanRewriteJpegStream(TPDFStream* stream);

// The JPEG bytes of a stream for which IsJpegStream holds: a view of its raw
// data when DCTDecode is its only filter (no copy of a large scan), else a
// view of decoded, which receives the raw data decoded through every filter
// before DCTDecode. Valid while the stream's data and decoded are unchanged.
std::string_view ReadJpegBytes(TPDFStream* stream, std::string& decoded);

// Stores jpeg as the stream's data, encoded through the filters before
// DCTDecode in reverse order; /Length follows, /Filter and /DecodeParms stay.
// False, changing nothing, when CanRewriteJpegStream does not hold or an
// encoder fails.
bool WriteJpegBytes(TPDFStream* stream, std::string_view jpeg);

}  // namespace ostrinel
