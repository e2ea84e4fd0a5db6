// The marker structure of JPEG data (the bytes a DCTDecode stream holds), as
// far as metadata is concerned: the segments before the first scan that
// carry camera data, XMP packets, Photoshop/IPTC records and comments, and
// the same data with those segments cut out. Nothing is decoded: the bytes
// kept are copied unchanged, so the picture stays the same pixel for pixel.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrinel {

// The metadata a JPEG segment can carry.
enum class TJpegMetadata {
  kExif,     // APP1 "Exif": camera, position (GPS), serial number, author
  kXmp,      // APP1 XMP packet, standard or extended
  kIptc,     // APP13 "Photoshop 3.0" resource block with the IPTC record
  kComment,  // COM
};

// One metadata segment: its marker and everything up to the next marker.
struct TJpegSegment {
  TJpegMetadata Kind;
  size_t Offset = 0;  // of the first 0xFF of the marker (fill bytes included)
  size_t Size = 0;    // fill bytes, marker, length field and payload
};

// The metadata segments of jpeg in file order; nullopt when jpeg does not
// start with SOI or its marker structure does not parse up to the first
// SOS or EOI (a segment running past the end, a byte where a marker must
// stand). Other segments (APP0 JFIF, APP2 ICC profile, APP14 Adobe, tables,
// frame headers) are not listed.
std::optional<std::vector<TJpegSegment>> FindJpegMetadata(std::string_view jpeg);

// jpeg without its metadata segments: everything else, from SOI to the first
// SOS and from there every byte to the end, is copied unchanged. nullopt
// when FindJpegMetadata gives nullopt; the data is then to be left alone.
std::optional<std::string> CutJpegMetadata(std::string_view jpeg);
// CutJpegMetadata for the segments of one kind only; the others stay.
std::optional<std::string> CutJpegMetadata(std::string_view jpeg, TJpegMetadata kind);

// The kind's name for people: "Exif", "XMP", "IPTC", "comment".
std::string_view JpegMetadataName(TJpegMetadata kind);

}  // namespace ostrinel
