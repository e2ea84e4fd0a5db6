#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrinel {

// Parameters of the predictor stage after Flate or LZW decoding, with the
// defaults that apply when a parameter is absent.
struct TPDFFlateParms {
  int32_t Predictor = 1;
  int32_t Colors = 1;
  int32_t BitsPerComponent = 8;
  int32_t Columns = 1;
};

// The PNG Paeth function: whichever of left, up and upper-left is nearest to
// left + up - upper-left, preferring left, then up.
uint8_t PaethPredictor(uint8_t left, uint8_t up, uint8_t upperLeft);

// Undoes the predictor of `parms` on decoded data.
// - Predictor below 2: the data unchanged.
// - 10 and above (PNG): every row starts with its own filter-type byte
//   (0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth; others leave the row as it is),
//   whatever the value 10 to 15; the type bytes are removed.
// - 2 (TIFF): horizontal differencing of components of 1, 2, 4, 8 or 16 bits
//   is undone; other component sizes leave the rows as they are.
// - 3 to 9: the rows as they are.
// Bytes after the last whole row are dropped. Parameters that give a row
// length of 0 or less, or a row longer than the data, give empty bytes.
std::string UndoPredictor(std::string_view data, const TPDFFlateParms& parms);

}  // namespace ostrinel
