// Inflates arbitrary bytes: damaged, truncated and strongly expanding data
// must end without a crash, a leak or output past the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "filters/VovovODEFlate.h"

namespace {

// Smaller than the engine's default so that bombs fail fast while fuzzing.
constexpr size_t kFuzzOutputLimit = size_t{64} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string out = ostrinel::FlateDecompress(input, kFuzzOutputLimit);
  if (out.size() > kFuzzOutputLimit) std::abort();
  // The same input as a stream with PNG rows of the first byte's width.
  if (size > 0) {
    ostrinel::TPDFFlateParms parms;
    parms.Predictor = 12;
    parms.Columns = data[0];
    out = ostrinel::FlateDecodeWithPredictor(input, parms, kFuzzOutputLimit);
    if (out.size() > kFuzzOutputLimit) std::abort();
  }
  return 0;
}
