// Reads the marker structure of arbitrary bytes as JPEG data: damaged and
// truncated data must end without a crash or a read past its end, every
// segment found must lie inside the data, and cutting must remove exactly
// the segments found and leave nothing more to cut. Read and cut in pieces
// of a few bytes, as a decoder hands them over, the data gives the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filters/VovovODEJpegSegments.h"

namespace {

using Segments = std::optional<std::vector<ostrinel::TJpegSegment>>;

bool Same(const Segments& a, const Segments& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (a->size() != b->size()) return false;
  for (size_t i = 0; i < a->size(); ++i) {
    const ostrinel::TJpegSegment& x = (*a)[i];
    const ostrinel::TJpegSegment& y = (*b)[i];
    if (x.Kind != y.Kind || x.Offset != y.Offset || x.Size != y.Size) return false;
  }
  return true;
}

// The walk and the cut over input in pieces of step bytes.
void CheckPieces(std::string_view input, size_t step, const Segments& segments,
                 const std::optional<std::string>& cut) {
  ostrinel::TJpegSegmentWalk walk;
  for (size_t at = 0; at < input.size() && walk.Feed(input.substr(at, step)); at += step) {
  }
  if (!Same(walk.Result(), segments)) std::abort();
  if (!segments) return;
  std::string out;
  ostrinel::TJpegSegmentCut cutter(*segments, [&out](std::string_view piece) {
    out.append(piece);
    return true;
  });
  for (size_t at = 0; at < input.size(); at += step) cutter.Feed(input.substr(at, step));
  if (out != *cut) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  auto segments = ostrinel::FindJpegMetadata(input);
  auto cut = ostrinel::CutJpegMetadata(input);
  if (segments.has_value() != cut.has_value()) std::abort();
  CheckPieces(input, 1, segments, cut);
  if (size > 0) CheckPieces(input, data[size - 1] % 7 + 2, segments, cut);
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
