// Decodes arbitrary bytes as ASCII85 text. Every input byte stands for at
// most four output bytes (a "z"), so anything longer is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "filters/VovovODEASCII85.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string out = ostrinel::DecodeASCII85(input);
  if (out.size() > 4 * size) std::abort();
  return 0;
}
