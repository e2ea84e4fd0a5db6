/*
 * Turns the metadata boxes of a JPEG 2000 image into findings, or into byte ranges for
 * CutJpegSegments to drop. Both paths read the boxes through ReadJp2Metadata, whose nullopt stops
 * the cut and whose empty list means nothing to report. They also share CanRewriteJpegStream, but
 * the finder only words its detail by the answer, while the remover stops on a no. Box offsets
 * count in the data as JPXDecode would receive it, so they fit only until that data changes.
 */
#include "inventory/VovovODEJpxImage.h"

#include <algorithm>
#include <utility>

#include "filters/VovovODEDecodeLimit.h"
#include "inventory/VovovODEJpegImage.h"
#include "structure/VovovODEStreamFilters.h"
#include "structure/VovovODEStreamPieces.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

// "xml " reads as "xml" for people.
std::string BoxName(std::string_view type) {
  while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
  return std::string(type);
}

}  // namespace

bool IsJpxStream(TPDFStream* stream) {
  std::vector<TStreamFilter> filters = ReadStreamFilters(stream->GetDictionary());
  return !filters.empty() && filters.back().Name == "JPXDecode";
}

// JPEG 2000 images are held to the limit of JPEG images: the same pages
// scanned, compressed better.
std::optional<std::vector<TJp2MetadataBox>> ReadJp2Metadata(TPDFStream* stream) {
  // With a single filter, which is JPXDecode itself, nothing stands before the JP2 bytes.
  if (ReadStreamFilters(stream->GetDictionary()).size() == 1) {
    return FindJp2Metadata(stream->GetRawData());
  }
  std::string data;
  const TPiecesEnd end =
      DecodeStreamInPieces(*stream, kMaxJpegImageBytes, [&data](std::string_view piece) {
        data.append(piece);
        // Decoding goes on to the end, since a metadata box may follow the code stream.
        return true;
      });
  if (end != TPiecesEnd::kWhole) return std::nullopt;
  // The boxes hold offsets and their own type strings, no views, so they outlive data.
  return FindJp2Metadata(data);
}

std::string Jp2BoxesDetail(const std::vector<TJp2MetadataBox>& boxes, TJpegMetadata kind) {
  size_t count = 0, bytes = 0;
  std::vector<std::string> names;
  for (const TJp2MetadataBox& box : boxes) {
    if (box.Kind != kind) continue;
    ++count;
    bytes += box.Box.Size;
    std::string name = BoxName(box.Box.Type);
    // Each type is named once but counted each time: two "xml " boxes of 100 and 20 bytes give "2
    // boxes (xml), 120 bytes".
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  if (count == 0) return std::string();
  const std::string size = std::to_string(bytes) + " bytes";
  if (count == 1) return names.front() + " box, " + size;
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return std::to_string(count) + " boxes (" + list + "), " + size;
}

void FindJpxImageMetadata(TPDFStream* stream, const std::string& place, std::string_view kind,
                          TJpegMetadata boxKind, bool reportUnreadable,
                          std::vector<TPDFFinding>& findings) {
  const std::optional<std::vector<TJp2MetadataBox>> boxes = ReadJp2Metadata(stream);
  if (!boxes) {
    if (reportUnreadable) findings.push_back({std::string(kind), place, kNotChangedDetail});
    return;
  }
  std::string detail = Jp2BoxesDetail(*boxes, boxKind);
  if (detail.empty()) return;
  if (!CanRewriteJpegStream(stream)) detail += std::string(", ") + kNotChangedDetail;
  findings.push_back({std::string(kind), place, detail});
}

// The boxes go to CutJpegSegments as byte ranges, in file order.
void CutJpxImageMetadata(TPDFStream* stream, const std::vector<TJpegMetadata>& kinds) {
  if (!CanRewriteJpegStream(stream)) return;
  std::optional<std::vector<TJp2MetadataBox>> boxes = ReadJp2Metadata(stream);
  if (!boxes) return;
  std::vector<TJpegSegment> ranges;
  // File order matters: the cut copies from the end of one range to the start of the next.
  for (const TJp2MetadataBox& box : *boxes) {
    if (std::find(kinds.begin(), kinds.end(), box.Kind) == kinds.end()) continue;
    ranges.push_back({box.Kind, box.Box.Offset, box.Box.Size});
  }
  // Without this check an empty list would still decode, encode and store the stream again. When
  // the cut fails, the stream stays as it was.
  if (!ranges.empty()) CutJpegSegments(stream, std::move(ranges));
}

}  // namespace ostrinel
