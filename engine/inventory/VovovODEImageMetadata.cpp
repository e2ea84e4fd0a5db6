#include "inventory/VovovODEImageMetadata.h"

#include <functional>
#include <string>

#include "document/VovovODEDocument.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "inventory/VovovODEJpegImage.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

// The last filter of a JPEG stream, under its full and short names.
constexpr std::string_view kJpegFilterNames[] = {"DCTDecode", "DCT"};

// Calls use for every stream reached whose last filter is DCTDecode, with
// the place of its object.
void VisitJpegStreams(TPDFDocument& document,
                      const std::function<void(TPDFStream*, const std::string&)>& use) {
  VisitReachableDictionaries(
      document, kJpegFilterNames, [&use](const TPDFReachedDictionary& reached) {
        if (reached.Stream != nullptr && IsJpegStream(reached.Stream)) {
          use(reached.Stream, ObjectPlace(reached.ObjectNumber, reached.Generation));
        }
      });
}

// "2 segments, 4180 bytes" or "812 bytes".
std::string SegmentsDetail(const std::vector<TJpegSegment>& segments, TJpegMetadata kind) {
  size_t count = 0, bytes = 0;
  for (const TJpegSegment& segment : segments) {
    if (segment.Kind != kind) continue;
    ++count;
    bytes += segment.Size;
  }
  if (count == 0) return std::string();
  std::string size = std::to_string(bytes) + " bytes";
  return count == 1 ? size : std::to_string(count) + " segments, " + size;
}

}  // namespace

void FindImageMetadata(TPDFDocument& document, std::string_view kind, TJpegMetadata segmentKind,
                       bool reportUnreadable, std::vector<TPDFFinding>& findings) {
  VisitJpegStreams(document, [&](TPDFStream* stream, const std::string& place) {
    std::string decoded;
    auto segments = FindJpegMetadata(ReadJpegBytes(stream, decoded));
    if (!segments) {
      if (reportUnreadable) findings.push_back({std::string(kind), place, kNotChangedDetail});
      return;
    }
    std::string detail = SegmentsDetail(*segments, segmentKind);
    if (detail.empty()) return;
    if (!CanRewriteJpegStream(stream)) detail += std::string(", ") + kNotChangedDetail;
    findings.push_back({std::string(kind), place, detail});
  });
}

bool RemoveImageMetadata(TPDFDocument& document, TJpegMetadata segmentKind) {
  if (!document.CanChangeObjects()) return false;
  VisitJpegStreams(document, [segmentKind](TPDFStream* stream, const std::string&) {
    if (!CanRewriteJpegStream(stream)) return;
    std::string decoded;
    std::string_view jpeg = ReadJpegBytes(stream, decoded);
    auto segments = FindJpegMetadata(jpeg);
    if (!segments || SegmentsDetail(*segments, segmentKind).empty()) return;
    // cut is a copy: writing replaces the raw data the view may show.
    if (auto cut = CutJpegMetadata(jpeg, segmentKind)) WriteJpegBytes(stream, *cut);
  });
  return true;
}

}  // namespace ostrinel
