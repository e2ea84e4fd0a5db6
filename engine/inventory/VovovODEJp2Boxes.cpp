#include "inventory/VovovODEJp2Boxes.h"

#include <algorithm>
#include <cstdint>

namespace ostrinel {
namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kLongHeaderSize = 16;
// LBox 1: the length is in the XLBox that follows TBox.
constexpr uint64_t kLongLength = 1;
// LBox 0: the box runs to the end of the file (or of its superbox).
constexpr uint64_t kToTheEnd = 0;

// The signature box every JP2 file starts with: length 12, "jP  ", CR LF 0x87 LF.
constexpr std::string_view kSignatureBox(
    "\x00\x00\x00\x0C"
    "jP  "
    "\x0D\x0A\x87\x0A",
    12);

// The UUID of the box that holds an XMP packet.
constexpr std::string_view kXmpUuid(
    "\xBE\x7A\xCF\xCB\x97\xA9\x42\xE8\x9C\x71\x99\x94\x91\xE3\xAF\xAC", 16);

// The boxes whose contents are boxes: jp2h and res  of JP2, uinf of JP2 and
// JPX, and JPX's codestream and layer headers, groups, tables and
// associations.
constexpr std::string_view kSuperboxes[] = {"jp2h", "res ", "uinf", "jpch", "jplh",
                                            "cgrp", "ftbl", "comp", "asoc", "drep"};

// The boxes other than the XMP uuid whose contents are metadata: XML (often
// XMP too), intellectual property rights, and UUID info (a list of UUIDs
// with a URL).
constexpr std::string_view kCommentBoxes[] = {"xml ", "jp2i", "uinf"};

uint64_t BigEndian(std::string_view bytes, size_t position, size_t count) {
  uint64_t value = 0;
  for (size_t i = 0; i < count; ++i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[position + i]);
  }
  return value;
}

bool IsSuperbox(std::string_view type) {
  return std::find(std::begin(kSuperboxes), std::end(kSuperboxes), type) != std::end(kSuperboxes);
}

bool IsXmpBox(std::string_view bytes, const TJp2Box& box) {
  return box.Type == "uuid" && box.Size >= box.HeaderSize + kXmpUuid.size() &&
         bytes.substr(box.Offset + box.HeaderSize, kXmpUuid.size()) == kXmpUuid;
}

std::optional<TJpegMetadata> MetadataKind(std::string_view bytes, const TJp2Box& box) {
  if (IsXmpBox(bytes, box)) return TJpegMetadata::kXmp;
  const auto* end = std::end(kCommentBoxes);
  if (std::find(std::begin(kCommentBoxes), end, box.Type) != end) return TJpegMetadata::kComment;
  return std::nullopt;
}

}  // namespace

std::optional<TJp2Box> ReadJp2BoxHeader(std::string_view bytes, size_t position, size_t end) {
  if (end > bytes.size() || position > end || end - position < kHeaderSize) return std::nullopt;
  const size_t room = end - position;
  TJp2Box box;
  box.Type = std::string(bytes.substr(position + 4, 4));
  box.Offset = position;
  box.HeaderSize = kHeaderSize;
  uint64_t length = BigEndian(bytes, position, 4);
  if (length == kToTheEnd) {
    length = room;
  } else if (length == kLongLength) {
    if (room < kLongHeaderSize) return std::nullopt;
    box.HeaderSize = kLongHeaderSize;
    length = BigEndian(bytes, position + kHeaderSize, 8);
  }
  if (length < box.HeaderSize || length > room) return std::nullopt;
  box.Size = static_cast<size_t>(length);
  return box;
}

bool IsJp2File(std::string_view bytes) {
  return bytes.starts_with(kSignatureBox);
}

// The boxes open around the one read next are a stack of their ends; a
// box is read at the position after the one before it, or first inside a
// superbox. Each turn reads a box or closes one, so the walk ends after at
// most twice kMaxJp2Boxes turns.
std::optional<std::vector<TJp2Box>> WalkJp2Boxes(std::string_view bytes) {
  if (!IsJp2File(bytes)) return std::nullopt;
  std::vector<TJp2Box> boxes;
  std::vector<size_t> openEnds = {bytes.size()};
  size_t position = 0;
  while (!openEnds.empty()) {
    if (position == openEnds.back()) {
      openEnds.pop_back();
      continue;
    }
    std::optional<TJp2Box> box = ReadJp2BoxHeader(bytes, position, openEnds.back());
    if (!box || boxes.size() == kMaxJp2Boxes) return std::nullopt;
    box->Depth = openEnds.size() - 1;
    if (IsSuperbox(box->Type)) {
      if (box->Depth + 1 > kMaxJp2BoxDepth) return std::nullopt;
      openEnds.push_back(box->Offset + box->Size);
      position = box->Offset + box->HeaderSize;
    } else {
      position = box->Offset + box->Size;
    }
    boxes.push_back(std::move(*box));
  }
  return boxes;
}

std::optional<std::vector<TJp2MetadataBox>> FindJp2Metadata(std::string_view bytes) {
  std::vector<TJp2MetadataBox> found;
  if (!IsJp2File(bytes)) return found;
  std::optional<std::vector<TJp2Box>> boxes = WalkJp2Boxes(bytes);
  if (!boxes) return std::nullopt;
  for (TJp2Box& box : *boxes) {
    if (box.Depth != 0) continue;
    if (std::optional<TJpegMetadata> kind = MetadataKind(bytes, box)) {
      found.push_back({*kind, std::move(box)});
    }
  }
  return found;
}

}  // namespace ostrinel
