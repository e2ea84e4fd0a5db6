/*
 * Finds the metadata segments ahead of a JPEG's image data and copies the data without them.
 * TJpegSegmentWalk is a state machine fed in pieces of any size; it records the kind, offset and
 * size of each metadata segment and finishes at the scan header or the end marker. CutSegments
 * does the copying for data held whole, TJpegSegmentCut for data in pieces. The cut takes its
 * segment list when constructed, so the walk has to be complete by then, and both must see the
 * same bytes from the start of the image.
 */
#include "filters/VovovODEJpegSegments.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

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
// The lengths are explicit because a string_view made from the bare literal would end before the
// NUL and leave it unchecked.
constexpr std::string_view kXmpSignature{"http://ns.adobe.com/xap/1.0/\0", 29};
constexpr std::string_view kExtendedXmpSignature{"http://ns.adobe.com/xmp/extension/\0", 35};
constexpr std::string_view kPhotoshopSignature{"Photoshop 3.0\0", 14};

// The longest signature; a segment's payload is classified by its first
// bytes up to this many.
constexpr size_t kSignatureBytes = kExtendedXmpSignature.size();

// Markers that stand alone, without a length field: TEM and RST0..RST7.
bool IsStandalone(uint8_t marker) {
  return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// The metadata kind of a segment, nullopt for segments that are kept.
std::optional<TJpegMetadata> Classify(uint8_t marker, std::string_view payload) {
  if (marker == kComment) return TJpegMetadata::kComment;
  if (marker == kApp1 && payload.starts_with(kExifSignature)) return TJpegMetadata::kExif;
  // Other data may share the APP1 marker, so the marker alone does not decide: a segment with no
  // known signature is kept.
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
  // A walk that did not reach its end gives no output at all, rather than a copy with only some
  // segments cut.
  if (!segments) return std::nullopt;
  std::string out;
  out.reserve(jpeg.size());
  size_t copied = 0;
  for (const TJpegSegment& segment : *segments) {
    if (!cut(segment.Kind)) continue;
    // This relies on the walk listing segments in ascending order without overlap. For a segment
    // at 20 of size 30 in 100 bytes, bytes 0 to 19 are copied here and 50 to 99 after the loop.
    out.append(jpeg.substr(copied, segment.Offset - copied));
    copied = segment.Offset + segment.Size;
  }
  out.append(jpeg.substr(copied));
  return out;
}

}  // namespace

std::optional<std::vector<TJpegSegment>> FindJpegMetadata(std::string_view jpeg) {
  TJpegSegmentWalk walk;
  // The answer of Feed is not needed: Result tells a finished walk from a broken or incomplete
  // one.
  walk.Feed(jpeg);
  return walk.Result();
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

// Every byte of a piece is read once: payloads are passed over in runs, and
// only their first kSignatureBytes are kept to classify the segment.
bool TJpegSegmentWalk::Feed(std::string_view piece) {
  size_t at = 0;
  while (at < piece.size() && !Ended()) {
    if (state_ == TState::kPayload) {
      at += TakePayload(piece.substr(at));
      continue;
    }
    ++position_;
    TakeByte(static_cast<uint8_t>(piece[at++]));
  }
  return !Ended();
}

std::optional<std::vector<TJpegSegment>> TJpegSegmentWalk::Result() const {
  // Data that stops inside a segment gives nullopt even if earlier segments were already recorded.
  if (state_ != TState::kFound) return std::nullopt;
  return segments_;
}

size_t TJpegSegmentWalk::TakePayload(std::string_view bytes) {
  const size_t take = std::min(bytes.size(), payloadLeft_);
  // A signature may be split between pieces, so head_ is filled across calls until it is long
  // enough to classify.
  if (head_.size() < kSignatureBytes) {
    head_.append(bytes.substr(0, std::min(take, kSignatureBytes - head_.size())));
  }
  payloadLeft_ -= take;
  position_ += take;
  if (payloadLeft_ == 0) EndSegment();
  return take;
}

// position_ already counts byte.
void TJpegSegmentWalk::TakeByte(uint8_t byte) {
  switch (state_) {
    case TState::kStart:
      state_ = byte == kMarkerPrefix ? TState::kStartMarker : TState::kBroken;
      return;
    case TState::kStartMarker:
      state_ = byte == kStartOfImage ? TState::kSegment : TState::kBroken;
      return;
    case TState::kSegment:
      // position_ already counts this byte, so one less is the offset of the 0xFF itself.
      segmentStart_ = position_ - 1;
      state_ = byte == kMarkerPrefix ? TState::kMarker : TState::kBroken;
      return;
    case TState::kMarker:
      // Repeated 0xFF bytes are fill before the marker. segmentStart_ stays at the first of them,
      // so they are cut along with the segment.
      if (byte != kMarkerPrefix) TakeMarker(byte);
      return;
    case TState::kLengthHigh:
      length_ = size_t{byte} << 8;
      state_ = TState::kLengthLow;
      return;
    case TState::kLengthLow:
      length_ |= byte;
      if (length_ < 2) {
        state_ = TState::kBroken;
        return;
      }
      // The length field counts its own two bytes: 0x00 0x10 is 16 and leaves 14 bytes of payload.
      payloadLeft_ = length_ - 2;
      head_.clear();
      state_ = TState::kPayload;
      // With no payload to wait for, the segment is closed at once, so it counts even when the
      // piece ends here.
      if (payloadLeft_ == 0) EndSegment();
      return;
    default:
      return;
  }
}

void TJpegSegmentWalk::TakeMarker(uint8_t marker) {
  marker_ = marker;
  if (marker == kEndOfImage) {
    state_ = TState::kFound;
  } else if (marker == 0x00 || marker == kStartOfImage) {
    // 0xFF 0x00 is a stuffed data byte and a second start of image does not belong between
    // segments, so the segment boundaries can no longer be relied on.
    state_ = TState::kBroken;
  } else {
    state_ = IsStandalone(marker) ? TState::kSegment : TState::kLengthHigh;
  }
}

// A segment counts once every byte its length field claims was read; the
// scan header too, though nothing after it is parsed: entropy-coded data
// follows.
void TJpegSegmentWalk::EndSegment() {
  if (marker_ == kStartOfScan) {
    state_ = TState::kFound;
    return;
  }
  if (auto kind = Classify(marker_, head_)) {
    // The size runs from the first 0xFF to the end of the payload: a marker at 20 with length 16
    // ends at 38, giving 18 bytes.
    segments_.push_back(TJpegSegment{*kind, segmentStart_, position_ - segmentStart_});
  }
  state_ = TState::kSegment;
}

TJpegSegmentCut::TJpegSegmentCut(std::vector<TJpegSegment> segments, TOutput output)
    : segments_(std::move(segments)), output_(std::move(output)) {}

// Offsets are positions in the whole image, so a segment may span pieces. With a piece covering
// 100 to 149 and a segment at 120 of size 50, bytes 100 to 119 go out and position_ moves to 150;
// the next call skips up to 170 before it outputs again.
bool TJpegSegmentCut::Feed(std::string_view piece) {
  const size_t end = position_ + piece.size();
  while (position_ < end) {
    while (next_ < segments_.size() &&
           segments_[next_].Offset + segments_[next_].Size <= position_) {
      ++next_;
    }
    const size_t cutFrom = next_ < segments_.size() ? segments_[next_].Offset : end;
    if (position_ < cutFrom) {
      const size_t take = std::min(cutFrom, end) - position_;
      // end - position_ is what remains of the piece, which turns the image position back into an
      // index within it.
      if (!output_(piece.substr(piece.size() - (end - position_), take))) return false;
      position_ += take;
      continue;
    }
    // The skip stops at the end of the piece; next_ stays on this segment until position_ has
    // passed all of it.
    position_ = std::min(segments_[next_].Offset + segments_[next_].Size, end);
  }
  return true;
}

}  // namespace ostrinel
