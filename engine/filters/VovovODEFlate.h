#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "filters/VovovODEDecodeLimit.h"
#include "filters/VovovODEPredictor.h"

namespace ostrinel {

// Inflates zlib-wrapped deflate data. Empty input, damaged data (bad header,
// bad codes, bad checksum) and output that would pass `limit` bytes all give
// empty bytes; data that stops early gives what was inflated up to there.
// Bytes after the end of the deflate stream are ignored. Inflating stops as
// soon as the output passes `limit`; *limitPassed (when given) is set then.
std::string FlateDecompress(std::string_view data, size_t limit = kMaxDecodedStreamBytes,
                            bool* limitPassed = nullptr);

// FlateDecompress, then UndoPredictor with `parms` (a predictor below 2 means
// none).
std::string FlateDecodeWithPredictor(std::string_view data, const TPDFFlateParms& parms,
                                     size_t limit = kMaxDecodedStreamBytes,
                                     bool* limitPassed = nullptr);

// Deflates data into the zlib-wrapped form a FlateDecode stream holds, at
// zlib's default level; empty bytes when zlib fails (out of memory).
std::string FlateCompress(std::string_view data);

}  // namespace ostrinel
