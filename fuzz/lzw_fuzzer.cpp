// Decodes arbitrary bytes as LZW. The first byte picks the options: bit 0
// early change, bit 1 least significant bit first, bit 2 TIFF predictor,
// bit 3 PNG predictor. Output must stay within the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "filters/VovovODELZW.h"

namespace {

// Smaller than the engine's default so that expanding input fails fast.
constexpr size_t kFuzzOutputLimit = size_t{64} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t options = data[0];
  ostrinel::TPDFLZWDecompressor decoder;
  decoder.EarlyChange = (options & 1) != 0;
  decoder.FillOrder = (options & 2) == 0;
  ostrinel::TPDFLZWParms parms;
  if (options & 4) parms.Predictor = 2;
  if (options & 8) parms.Predictor = 12;
  parms.Columns = 1 + (options >> 4);
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string out = decoder.Decode(input, parms, kFuzzOutputLimit);
  if (out.size() > kFuzzOutputLimit) std::abort();
  return 0;
}
