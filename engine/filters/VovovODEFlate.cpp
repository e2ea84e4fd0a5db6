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

// Inflate output in memory from malloc: enlarging it can move whole pages
// instead of copying and zero-filling them as a growing std::string would.
class TGrowableBuffer {
 public:
  TGrowableBuffer() = default;
  ~TGrowableBuffer() { std::free(Data); }
  TGrowableBuffer(const TGrowableBuffer&) = delete;
  TGrowableBuffer& operator=(const TGrowableBuffer&) = delete;

  bool Resize(size_t size) {
    void* moved = std::realloc(Data, size);
    if (moved == nullptr) return false;
    Data = static_cast<char*>(moved);
    Size = size;
    return true;
  }

  char* Data = nullptr;
  size_t Size = 0;
};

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
  // Run stopped because the output passed its limit.
  bool LimitPassed = false;

 private:
  void FeedInput(std::string_view data);

  z_stream Stream = {};
  bool Ready = false;
  size_t Consumed = 0;
};

// zlib takes at most a uInt of input at a time.
void TInflater::FeedInput(std::string_view data) {
  if (Stream.avail_in != 0 || Consumed == data.size()) return;
  const size_t slice = std::min(data.size() - Consumed, kMaxZlibSlice);
  Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + Consumed));
  Stream.avail_in = static_cast<uInt>(slice);
  Consumed += slice;
}

// Inflates into a buffer that doubles when full, so strongly expanding data
// costs a logarithmic number of enlargements. The buffer never grows past
// limit + 1 bytes: filling that much proves the limit passed.
bool TInflater::Run(std::string_view data, size_t limit, std::string& out) {
  const size_t cap = limit < std::numeric_limits<size_t>::max() ? limit + 1 : limit;
  const size_t rounded = (data.size() / kInitialRounding + 1) * kInitialRounding;
  TGrowableBuffer buffer;
  if (!Ready || !buffer.Resize(std::min(rounded, cap))) return false;
  size_t produced = 0;
  for (;;) {
    FeedInput(data);
    const size_t room = std::min(buffer.Size - produced, kMaxZlibSlice);
    Stream.next_out = reinterpret_cast<Bytef*>(buffer.Data + produced);
    Stream.avail_out = static_cast<uInt>(room);
    const int result = inflate(&Stream, Z_NO_FLUSH);
    produced += room - Stream.avail_out;
    const bool inputDone = Stream.avail_in == 0 && Consumed == data.size();
    if (result == Z_STREAM_END) break;
    // No progress with all input given: the data stops early.
    if (result == Z_BUF_ERROR && inputDone) break;
    if (result != Z_OK) return false;
    if (produced == buffer.Size) {
      if (buffer.Size >= cap) {
        LimitPassed = true;
        return false;
      }
      if (!buffer.Resize(buffer.Size <= cap / 2 ? buffer.Size * 2 : cap)) return false;
    } else if (inputDone) {
      break;
    }
  }
  Ready = false;
  if (inflateEnd(&Stream) != Z_OK) return false;
  if (produced > limit) {
    LimitPassed = true;
    return false;
  }
  out.assign(buffer.Data, produced);
  return true;
}

}  // namespace

std::string FlateDecompress(std::string_view data, size_t limit, bool* limitPassed) {
  if (data.empty()) return {};
  std::string out;
  TInflater inflater;
  const bool inflated = inflater.Run(data, limit, out);
  if (limitPassed != nullptr && inflater.LimitPassed) *limitPassed = true;
  if (!inflated) return {};
  return out;
}

std::string FlateDecodeWithPredictor(std::string_view data, const TPDFFlateParms& parms,
                                     size_t limit, bool* limitPassed) {
  if (parms.Predictor < 2) return FlateDecompress(data, limit, limitPassed);
  return UndoPredictor(FlateDecompress(data, limit, limitPassed), parms);
}

// uLong is 64 bits wide on the platforms built for, so one call takes any
// stream held in memory.
std::string FlateCompress(std::string_view data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK) {
    return std::string();
  }
  out.resize(size);
  return out;
}

}  // namespace ostrinel
