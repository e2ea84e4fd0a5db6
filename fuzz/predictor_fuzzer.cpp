// Undoes predictors with parameters taken from the first bytes of the input:
// hostile colours, sample sizes and columns must never read or write outside
// the data, and the result is never longer than the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "filters/VovovODEPredictor.h"

namespace {

constexpr size_t kParameterBytes = 8;
constexpr int32_t kPredictors[] = {1, 2, 3, 10, 11, 12, 13, 14, 15};

int32_t ReadInt16(const uint8_t* bytes) {
  return static_cast<int16_t>(bytes[0] << 8 | bytes[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kParameterBytes) return 0;
  ostrinel::TPDFFlateParms parms;
  parms.Predictor = kPredictors[data[0] % std::size(kPredictors)];
  parms.Colors = ReadInt16(data + 2);
  parms.BitsPerComponent = ReadInt16(data + 4);
  parms.Columns = ReadInt16(data + 6);
  if (data[1] & 1) parms.Columns = INT32_MAX - std::abs(parms.Columns);  // the extremes too
  std::string_view rows(reinterpret_cast<const char*>(data + kParameterBytes),
                        size - kParameterBytes);
  std::string out = ostrinel::UndoPredictor(rows, parms);
  if (out.size() > rows.size()) std::abort();
  return 0;
}
