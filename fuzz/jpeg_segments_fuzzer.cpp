// Reads the marker structure of arbitrary bytes as JPEG data: damaged and
// truncated data must end without a crash or a read past its end, every
// segment found must lie inside the data, and cutting must remove exactly
// the segments found and leave nothing more to cut.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "filters/VovovODEJpegSegments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  auto segments = ostrinel::FindJpegMetadata(input);
  auto cut = ostrinel::CutJpegMetadata(input);
  if (segments.has_value() != cut.has_value()) std::abort();
  if (!segments) return 0;
  size_t removed = 0;
  size_t previousEnd = 0;
  for (const ostrinel::TJpegSegment& segment : *segments) {
    if (segment.Offset < previousEnd || segment.Size > size - segment.Offset) std::abort();
    previousEnd = segment.Offset + segment.Size;
    removed += segment.Size;
  }
  if (cut->size() != size - removed) std::abort();
  auto again = ostrinel::FindJpegMetadata(*cut);
  if (!again || !again->empty()) std::abort();
  return 0;
}
