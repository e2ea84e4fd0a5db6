// The marker structure of JPEG data (the bytes a DCTDecode stream holds), as
// far as metadata is concerned: the segments before the first scan that
// carry camera data, XMP packets, Photoshop/IPTC records and comments, and
// the same data with those segments cut out. Nothing is decoded: the bytes
// kept are copied unchanged, so the picture stays the same pixel for pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// The walk of FindJpegMetadata over JPEG data given in pieces, as a decoder
// hands it over: the segments are found without the data being held, and
// the walk ends at the first scan, so the decoder may stop there.
class TJpegSegmentWalk {
 public:
  // Reads piece, the bytes that follow those given before. False once the
  // walk has ended: it reached the first SOS or EOI, or the marker structure
  // broke; no later byte changes the result.
  bool Feed(std::string_view piece);
  bool Ended() const { return state_ == TState::kFound || state_ == TState::kBroken; }
  // What FindJpegMetadata gives for the bytes given so far as the whole data:
  // the segments once the walk reached SOS or EOI, else nullopt.
  std::optional<std::vector<TJpegSegment>> Result() const;

 private:
  enum class TState : uint8_t {
    kStart,         // expecting the 0xFF of SOI
    kStartMarker,   // expecting SOI's 0xD8
    kSegment,       // expecting the 0xFF that starts a marker
    kMarker,        // after 0xFF: more fill bytes or the marker
    kLengthHigh,    // the length field's bytes
    kLengthLow,
    kPayload,       // inside a segment's payload
    kFound,         // SOS or EOI reached
    kBroken,        // the structure does not parse
  };

  size_t TakePayload(std::string_view bytes);
  void TakeByte(uint8_t byte);
  void TakeMarker(uint8_t marker);
  void EndSegment();

  TState state_ = TState::kStart;
  size_t position_ = 0;      // bytes read
  size_t segmentStart_ = 0;  // of the segment being read, fill bytes included
  uint8_t marker_ = 0;
  size_t length_ = 0;        // of the segment being read, its length field included
  size_t payloadLeft_ = 0;
  std::string head_;         // the payload's first bytes, enough for every signature
  std::vector<TJpegSegment> segments_;
};

// CutJpegMetadata for data given in pieces: hands the bytes on to output
// without those of segments (found by FindJpegMetadata or TJpegSegmentWalk
// over the same data, in file order), so the data is never held whole.
class TJpegSegmentCut {
 public:
  using TOutput = std::function<bool(std::string_view piece)>;
  TJpegSegmentCut(std::vector<TJpegSegment> segments, TOutput output);

  // Hands piece on, without the bytes that fall in a segment. False when
  // output answered false.
  bool Feed(std::string_view piece);

 private:
  std::vector<TJpegSegment> segments_;
  TOutput output_;
  size_t next_ = 0;      // the first segment not yet passed
  size_t position_ = 0;  // bytes read
};

}  // namespace ostrinel
