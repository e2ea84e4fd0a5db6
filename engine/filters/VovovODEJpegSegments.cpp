#include "filters/VovovODEJpegSegments.h"

#include <cstdint>
#include <functional>

namespace ostrinel {
namespace {

constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kApp1 = 0xE1;
constexpr uint8_t kApp13 = 0xED;
constexpr uint8_t kComment = 0xFE;

// Payload signatures; each includes its terminating NUL.
constexpr std::string_view kExifSignature{"Exif\0", 5};
constexpr std::string_view kXmpSignature{"http://ns.adobe.com/xap/1.0/\0", 29};
constexpr std::string_view kExtendedXmpSignature{"http://ns.adobe.com/xmp/extension/\0", 35};
constexpr std::string_view kPhotoshopSignature{"Photoshop 3.0\0", 14};

uint8_t ByteAt(std::string_view data, size_t pos) {
  return static_cast<uint8_t>(data[pos]);
}

// Markers that stand alone, without a length field: TEM and RST0..RST7.
bool IsStandalone(uint8_t marker) {
  return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// The metadata kind of a segment, nullopt for segments that are kept.
std::optional<TJpegMetadata> Classify(uint8_t marker, std::string_view payload) {
  if (marker == kComment) return TJpegMetadata::kComment;
  if (marker == kApp1 && payload.starts_with(kExifSignature)) return TJpegMetadata::kExif;
  if (marker == kApp1 &&
      (payload.starts_with(kXmpSignature) || payload.starts_with(kExtendedXmpSignature))) {
    return TJpegMetadata::kXmp;
  }
  if (marker == kApp13 && payload.starts_with(kPhotoshopSignature)) return TJpegMetadata::kIptc;
  return std::nullopt;
}

// The data with the segments cut whose kind cut accepts.
std::optional<std::string> CutSegments(std::string_view jpeg,
                                       const std::function<bool(TJpegMetadata)>& cut) {
  std::optional<std::vector<TJpegSegment>> segments = FindJpegMetadata(jpeg);
  if (!segments) return std::nullopt;
  std::string out;
  out.reserve(jpeg.size());
  size_t copied = 0;
  for (const TJpegSegment& segment : *segments) {
    if (!cut(segment.Kind)) continue;
    out.append(jpeg.substr(copied, segment.Offset - copied));
    copied = segment.Offset + segment.Size;
  }
  out.append(jpeg.substr(copied));
  return out;
}

}  // namespace

// Every pass of the loop moves pos forward by at least one byte, and every
// read is checked against the size first.
std::optional<std::vector<TJpegSegment>> FindJpegMetadata(std::string_view jpeg) {
  const size_t size = jpeg.size();
  if (size < 2 || ByteAt(jpeg, 0) != kMarkerPrefix || ByteAt(jpeg, 1) != kStartOfImage) {
    return std::nullopt;
  }
  std::vector<TJpegSegment> segments;
  size_t pos = 2;
  while (pos < size) {
    const size_t start = pos;
    if (ByteAt(jpeg, pos) != kMarkerPrefix) return std::nullopt;
    while (pos < size && ByteAt(jpeg, pos) == kMarkerPrefix) ++pos;
    if (pos >= size) return std::nullopt;
    const uint8_t marker = ByteAt(jpeg, pos++);
    if (marker == kEndOfImage) return segments;
    if (marker == 0x00 || marker == kStartOfImage) return std::nullopt;
    if (IsStandalone(marker)) continue;
    if (size - pos < 2) return std::nullopt;
    const size_t length = size_t{ByteAt(jpeg, pos)} << 8 | ByteAt(jpeg, pos + 1);
    if (length < 2 || length > size - pos) return std::nullopt;
    // Entropy-coded data follows the first scan header; it is never parsed.
    if (marker == kStartOfScan) return segments;
    if (auto kind = Classify(marker, jpeg.substr(pos + 2, length - 2))) {
      segments.push_back(TJpegSegment{*kind, start, pos + length - start});
    }
    pos += length;
  }
  return std::nullopt;
}

std::optional<std::string> CutJpegMetadata(std::string_view jpeg) {
  return CutSegments(jpeg, [](TJpegMetadata) { return true; });
}

std::optional<std::string> CutJpegMetadata(std::string_view jpeg, TJpegMetadata kind) {
  return CutSegments(jpeg, [kind](TJpegMetadata found) { return found == kind; });
}

std::string_view JpegMetadataName(TJpegMetadata kind) {
  switch (kind) {
    case TJpegMetadata::kExif:
      return "Exif";
    case TJpegMetadata::kXmp:
      return "XMP";
    case TJpegMetadata::kIptc:
      return "IPTC";
    case TJpegMetadata::kComment:
      return "comment";
  }
  return "";
}

}  // namespace ostrinel
