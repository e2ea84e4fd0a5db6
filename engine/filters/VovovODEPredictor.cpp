#include "filters/VovovODEPredictor.h"

#include <cstdlib>
#include <cstring>

namespace ostrinel {
namespace {

constexpr int32_t kFirstPngPredictor = 10;
constexpr int32_t kTiffPredictor = 2;

struct TRowLayout {
  size_t RowBytes = 0;    // decoded bytes per row
  size_t PixelBytes = 0;  // distance of the "left" byte in PNG rows
  size_t Rows = 0;
};

// Rows of the data under `parms`; no rows when the parameters are not
// positive or a single row would not fit in the data. Checking against the
// data length first keeps the products of hostile values from overflowing.
TRowLayout LayoutRows(size_t dataLength, const TPDFFlateParms& parms) {
  TRowLayout layout;
  if (parms.Colors <= 0 || parms.BitsPerComponent <= 0 || parms.Columns <= 0) return layout;
  const bool png = parms.Predictor >= kFirstPngPredictor;
  const uint64_t pixelBits = uint64_t(parms.Colors) * uint64_t(parms.BitsPerComponent);
  const uint64_t dataBits = uint64_t(dataLength) * 8;
  if (pixelBits > dataBits || uint64_t(parms.Columns) > dataBits / pixelBits) return layout;
  layout.RowBytes = static_cast<size_t>((pixelBits * uint64_t(parms.Columns) + 7) / 8);
  layout.PixelBytes = static_cast<size_t>(pixelBits / 8);
  if (layout.PixelBytes == 0) layout.PixelBytes = 1;
  // Twelve-bit pixels are rounded up to two bytes for PNG rows.
  if (png && parms.BitsPerComponent == 4 && parms.Colors == 3) layout.PixelBytes = 2;
  layout.Rows = dataLength / (layout.RowBytes + (png ? 1 : 0));
  return layout;
}

// Decodes one PNG row of `n` bytes from `src` into `row`; `above` is the
// decoded previous row or null for the first row.
void UndoPngRow(uint8_t type, const uint8_t* src, const uint8_t* above, uint8_t* row, size_t n,
                size_t pixelBytes) {
  for (size_t i = 0; i < n; ++i) {
    const unsigned left = i >= pixelBytes ? row[i - pixelBytes] : 0;
    const unsigned up = above ? above[i] : 0;
    const unsigned upperLeft = above && i >= pixelBytes ? above[i - pixelBytes] : 0;
    unsigned prediction = 0;
    switch (type) {
      case 1:
        prediction = left;
        break;
      case 2:
        prediction = up;
        break;
      case 3:
        prediction = (left + up) / 2;
        break;
      case 4:
        prediction = PaethPredictor(left, up, upperLeft);
        break;
      default:
        break;
    }
    row[i] = static_cast<uint8_t>(src[i] + prediction);
  }
}

std::string UndoPngRows(std::string_view data, const TRowLayout& layout) {
  std::string out(layout.Rows * layout.RowBytes, '\0');
  auto* rows = reinterpret_cast<uint8_t*>(out.data());
  const auto* src = reinterpret_cast<const uint8_t*>(data.data());
  for (size_t r = 0; r < layout.Rows; ++r) {
    const uint8_t* line = src + r * (layout.RowBytes + 1);
    uint8_t* row = rows + r * layout.RowBytes;
    UndoPngRow(line[0], line + 1, r > 0 ? row - layout.RowBytes : nullptr, row, layout.RowBytes,
               layout.PixelBytes);
  }
  return out;
}

// Component `k` of a row packed at `bits` bits (1, 2, 4, 8 or 16) per component.
unsigned GetComponent(const uint8_t* row, size_t k, int bits) {
  if (bits == 16) return unsigned(row[2 * k]) << 8 | row[2 * k + 1];
  const size_t bit = k * bits;
  return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

void SetComponent(uint8_t* row, size_t k, int bits, unsigned value) {
  if (bits == 16) {
    row[2 * k] = static_cast<uint8_t>(value >> 8);
    row[2 * k + 1] = static_cast<uint8_t>(value);
    return;
  }
  const size_t bit = k * bits;
  const int shift = 8 - bits - static_cast<int>(bit % 8);
  const unsigned mask = ((1u << bits) - 1) << shift;
  row[bit / 8] = static_cast<uint8_t>((row[bit / 8] & ~mask) | ((value << shift) & mask));
}

// Each component after the first pixel of a row gains the same component of
// the pixel to its left, modulo 2^bits.
void UndoTiffRows(std::string& out, const TRowLayout& layout, const TPDFFlateParms& parms) {
  const int bits = parms.BitsPerComponent;
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) return;
  const size_t colors = static_cast<size_t>(parms.Colors);
  const size_t components = colors * static_cast<size_t>(parms.Columns);
  const unsigned mask = (1u << bits) - 1;
  auto* rows = reinterpret_cast<uint8_t*>(out.data());
  for (size_t r = 0; r < layout.Rows; ++r) {
    uint8_t* row = rows + r * layout.RowBytes;
    for (size_t k = colors; k < components; ++k) {
      SetComponent(row, k, bits,
                   (GetComponent(row, k, bits) + GetComponent(row, k - colors, bits)) & mask);
    }
  }
}

}  // namespace

uint8_t PaethPredictor(uint8_t left, uint8_t up, uint8_t upperLeft) {
  const int p = int(left) + int(up) - int(upperLeft);
  const int pa = std::abs(p - left);
  const int pb = std::abs(p - up);
  const int pc = std::abs(p - upperLeft);
  if (pa <= pb && pa <= pc) return left;
  if (pb <= pc) return up;
  return upperLeft;
}

std::string UndoPredictor(std::string_view data, const TPDFFlateParms& parms) {
  if (parms.Predictor < kTiffPredictor) return std::string(data);
  const TRowLayout layout = LayoutRows(data.size(), parms);
  if (layout.Rows == 0) return {};
  if (parms.Predictor >= kFirstPngPredictor) return UndoPngRows(data, layout);
  std::string out(data.substr(0, layout.Rows * layout.RowBytes));
  if (parms.Predictor == kTiffPredictor) UndoTiffRows(out, layout, parms);
  return out;
}

}  // namespace ostrinel
