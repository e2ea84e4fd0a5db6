#include "inventory/VovovODEImageMetadata.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/VovovODEDocument.h"
#include "document/VovovODEWalkMemo.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "inventory/VovovODEJpegImage.h"
#include "inventory/VovovODEJpxImage.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

// The last filter of a JPEG stream, under its full and short names, and of
// a JPEG 2000 stream.
constexpr std::string_view kImageFilterNames[] = {"DCTDecode", "DCT", "JPXDecode"};

// Calls use for every stream reached whose last filter is DCTDecode or
// JPXDecode, with the place of its object.
void VisitImageStreams(TPDFDocument& document,
                       const std::function<void(TPDFStream*, const std::string&)>& use) {
  VisitReachableDictionaries(
      document, kImageFilterNames, [&use](const TPDFReachedDictionary& reached) {
        if (reached.Stream != nullptr &&
            (IsJpegStream(reached.Stream) || IsJpxStream(reached.Stream))) {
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

// The segments of stream: those the document's walk memo keeps from an
// earlier finder of the same inventory, else read (and kept, when there is
// a memo).
std::optional<std::vector<TJpegSegment>> SegmentsOf(TPDFDocument& document, TPDFStream* stream) {
  if (!document.WalkMemo) return ReadJpegSegments(stream);
  auto& kept = document.WalkMemo->JpegSegments;
  auto found = kept.find(stream);
  if (found == kept.end()) found = kept.emplace(stream, ReadJpegSegments(stream)).first;
  return found->second;
}

// The segments are read again here: a remover changes the document, so no
// memo is in force.
bool CutImageMetadata(TPDFDocument& document, const std::vector<TJpegMetadata>& kinds) {
  if (!document.CanChangeObjects()) return false;
  if (kinds.empty()) return true;
  VisitImageStreams(document, [&kinds](TPDFStream* stream, const std::string&) {
    if (IsJpxStream(stream)) return CutJpxImageMetadata(stream, kinds);
    if (!CanRewriteJpegStream(stream)) return;
    std::optional<std::vector<TJpegSegment>> segments = ReadJpegSegments(stream);
    if (!segments) return;
    std::erase_if(*segments, [&kinds](const TJpegSegment& segment) {
      return std::find(kinds.begin(), kinds.end(), segment.Kind) == kinds.end();
    });
    if (!segments->empty()) CutJpegSegments(stream, std::move(*segments));
  });
  return true;
}

}  // namespace

void FindImageMetadata(TPDFDocument& document, std::string_view kind, TJpegMetadata segmentKind,
                       bool reportUnreadable, std::vector<TPDFFinding>& findings) {
  VisitImageStreams(document, [&](TPDFStream* stream, const std::string& place) {
    if (IsJpxStream(stream)) {
      return FindJpxImageMetadata(stream, place, kind, segmentKind, reportUnreadable, findings);
    }
    const std::optional<std::vector<TJpegSegment>> segments = SegmentsOf(document, stream);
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
  if (document.ImageCuts == nullptr) return CutImageMetadata(document, {segmentKind});
  if (!document.CanChangeObjects()) return false;
  document.ImageCuts->Note(segmentKind);
  return true;
}

TImageMetadataCuts::TImageMetadataCuts(TPDFDocument& document) : document_(document) {
  if (document_.ImageCuts != nullptr) return;
  document_.ImageCuts = this;
  owns_ = true;
}

TImageMetadataCuts::~TImageMetadataCuts() {
  if (owns_) document_.ImageCuts = nullptr;
}

void TImageMetadataCuts::Note(TJpegMetadata kind) {
  if (std::find(kinds_.begin(), kinds_.end(), kind) == kinds_.end()) kinds_.push_back(kind);
}

bool TImageMetadataCuts::Apply() {
  std::vector<TJpegMetadata> kinds = std::move(kinds_);
  kinds_.clear();
  return CutImageMetadata(document_, kinds);
}

}  // namespace ostrinel
