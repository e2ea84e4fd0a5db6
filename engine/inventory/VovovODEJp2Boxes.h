// The box structure of a JP2 file (the data a JPXDecode stream holds, when
// it is no bare code stream), as far as metadata is concerned: the boxes
// walked by their lengths, and those at the top that carry metadata (the
// XMP packet, XML, intellectual property rights, UUID info). Nothing is
// decoded: a box cut leaves every other byte as it was, so the code stream
// (jp2c) and the picture stay the same.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filters/VovovODEJpegSegments.h"

namespace ostrinel {

// One box: where it is, its header and its whole size.
struct TJp2Box {
  std::string Type;       // the four bytes of TBox, "jp2c", "xml ", "uuid"
  size_t Offset = 0;      // of its LBox
  size_t HeaderSize = 0;  // 8, or 16 with an XLBox
  size_t Size = 0;        // header and contents
  size_t Depth = 0;       // 0 at the top, 1 inside one superbox, ...
};

// The header of the box at position in bytes, inside a box (or the file)
// that ends at end: LBox and TBox, and the XLBox when LBox is 1; LBox 0
// makes the box run to end. nullopt when end lies past bytes, the header
// does not fit before end, LBox is 2 to 7 (no box is that short), or the
// box runs past end. Reads no byte before position nor at or past end.
std::optional<TJp2Box> ReadJp2BoxHeader(std::string_view bytes, size_t position, size_t end);

// True when bytes start with the JP2 signature box ("jP  " and its fixed
// contents). A bare code stream starts with SOC and SIZ (FF 4F FF 51).
bool IsJp2File(std::string_view bytes);

// Every box of a JP2 file in file order, a superbox (jp2h, res , uinf, and
// the JPX ones) before the boxes inside it. nullopt when bytes is no JP2
// file, a box header does not parse inside its superbox or the file, a box
// lies inside more than kMaxJp2BoxDepth superboxes, or the boxes are more
// than kMaxJp2Boxes.
std::optional<std::vector<TJp2Box>> WalkJp2Boxes(std::string_view bytes);

// Superboxes inside superboxes: JPX nests association boxes a few levels
// (a label in an association in an association); deeper is no real file, and
// the bound keeps the boxes open at a time few.
inline constexpr size_t kMaxJp2BoxDepth = 16;
// A real file has tens of boxes; a hostile one of empty 8-byte boxes would
// otherwise make a list as long as the data.
inline constexpr size_t kMaxJp2Boxes = 65536;

// A box at the top of a JP2 file that carries metadata.
struct TJp2MetadataBox {
  TJpegMetadata Kind;  // kXmp for the XMP uuid box, kComment for xml , jp2i, uinf
  TJp2Box Box;
};

// The metadata boxes at the top of bytes, in file order (boxes inside other
// superboxes are not listed: cutting one would change its parent's length).
// Empty for data that is no JP2 file, a bare code stream among them: it has
// no boxes. nullopt when bytes is a JP2 file whose boxes do not walk
// (WalkJp2Boxes); the data is then to be left alone.
std::optional<std::vector<TJp2MetadataBox>> FindJp2Metadata(std::string_view bytes);

}  // namespace ostrinel
