#include "filters/VovovODEFlate.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace ostrinel {
namespace {

// zlib's memory comes from the engine's own allocator, not zlib's default.
voidpf EngineZlibAlloc(voidpf, uInt items, uInt size) {
  if (size != 0 && items > std::numeric_limits<size_t>::max() / size) return Z_NULL;
  return std::malloc(size_t(items) * size);
}

void EngineZlibFree(voidpf, voidpf address) {
  std::free(address);
}

// zlib counts in uInt; larger buffers are handed over in slices.
constexpr size_t kMaxZlibSlice = std::numeric_limits<uInt>::max();
constexpr size_t kInitialRounding = 256;

// One zlib inflate stream, ended on every path out.
class TInflater {
 public:
  TInflater() {
    Stream.zalloc = EngineZlibAlloc;
    Stream.zfree = EngineZlibFree;
    Stream.opaque = Z_NULL;
    Ready = inflateInit(&Stream) == Z_OK;
  }
  ~TInflater() {
    if (Ready) inflateEnd(&Stream);
  }
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;

  bool Run(std::string_view data, size_t limit, std::string& out);

 private:
  z_stream Stream = {};
  bool Ready = false;
};

// Inflates into `out`, doubling it when full, so strongly expanding data
// costs a logarithmic number of enlargements. The buffer never grows past
// limit + 1 bytes: filling that much proves the limit passed.
bool TInflater::Run(std::string_view data, size_t limit, std::string& out) {
  if (!Ready) return false;
  const size_t cap = limit < std::numeric_limits<size_t>::max() ? limit + 1 : limit;
  const size_t rounded = (data.size() / kInitialRounding + 1) * kInitialRounding;
  out.resize(std::min(rounded, cap));
  size_t consumed = 0;
  size_t produced = 0;
  for (;;) {
    if (Stream.avail_in == 0 && consumed < data.size()) {
      const size_t slice = std::min(data.size() - consumed, kMaxZlibSlice);
      Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + consumed));
      Stream.avail_in = static_cast<uInt>(slice);
      consumed += slice;
    }
    const size_t room = std::min(out.size() - produced, kMaxZlibSlice);
    Stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
    Stream.avail_out = static_cast<uInt>(room);
    const int result = inflate(&Stream, Z_NO_FLUSH);
    produced += room - Stream.avail_out;
    const bool inputDone = Stream.avail_in == 0 && consumed == data.size();
    if (result == Z_STREAM_END) break;
    // No progress with all input given: the data stops early.
    if (result == Z_BUF_ERROR && inputDone) break;
    if (result != Z_OK) return false;
    if (produced == out.size()) {
      if (out.size() >= cap) return false;
      out.resize(out.size() <= cap / 2 ? out.size() * 2 : cap);
    } else if (inputDone) {
      break;
    }
  }
  if (produced > limit) return false;
  out.resize(produced);
  const bool ended = inflateEnd(&Stream) == Z_OK;
  Ready = false;
  return ended;
}

}  // namespace

std::string FlateDecompress(std::string_view data, size_t limit) {
  if (data.empty()) return {};
  std::string out;
  TInflater inflater;
  if (!inflater.Run(data, limit, out)) return {};
  return out;
}

std::string FlateDecodeWithPredictor(std::string_view data, const TPDFFlateParms& parms,
                                     size_t limit) {
  if (parms.Predictor < 2) return FlateDecompress(data, limit);
  return UndoPredictor(FlateDecompress(data, limit), parms);
}

}  // namespace ostrinel
