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

// Sets stream up to take its memory from the engine's allocator.
void UseEngineAllocator(z_stream& stream) {
  stream.zalloc = EngineZlibAlloc;
  stream.zfree = EngineZlibFree;
  stream.opaque = Z_NULL;
}

// One zlib inflate stream, ended on every path out.
class TInflater {
 public:
  TInflater() {
    UseEngineAllocator(Stream);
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

TInflateStream::TInflateStream()
    : stream_(std::make_unique<z_stream>()), piece_(new char[kInflatePieceBytes]) {
  UseEngineAllocator(*stream_);
  ready_ = inflateInit(stream_.get()) == Z_OK;
  if (!ready_) ended_ = TResult::kDamaged;
}

TInflateStream::~TInflateStream() {
  if (ready_) inflateEnd(stream_.get());
}

// Hands zlib the next slice of input after *consumed bytes (at most what
// avail_in can count), when any is left.
static void FeedNextSlice(z_stream& stream, std::string_view input, size_t* consumed) {
  if (*consumed >= input.size()) return;
  const size_t slice = std::min(input.size() - *consumed, kMaxZlibSlice);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data() + *consumed));
  stream.avail_in = static_cast<uInt>(slice);
  *consumed += slice;
}

// Each pass gives zlib a whole empty piece, so zlib makes progress on every
// pass (a Z_BUF_ERROR with input left cannot occur, and ends the data as
// damaged should it). Once input is used up, inflating goes on while the
// last pass filled its piece: zlib may hold more output.
TInflateStream::TResult TInflateStream::Push(std::string_view input, const TOutput& output) {
  if (ended_ != TResult::kMore) return ended_;
  z_stream& stream = *stream_;
  size_t consumed = 0;
  bool full = false;
  for (;;) {
    if (stream.avail_in == 0) FeedNextSlice(stream, input, &consumed);
    if (stream.avail_in == 0 && !full) return TResult::kMore;
    stream.next_out = reinterpret_cast<Bytef*>(piece_.get());
    stream.avail_out = static_cast<uInt>(kInflatePieceBytes);
    const int result = inflate(&stream, Z_NO_FLUSH);
    const size_t produced = kInflatePieceBytes - stream.avail_out;
    full = stream.avail_out == 0;
    if (produced > 0 && !output(std::string_view(piece_.get(), produced))) {
      return ended_ = TResult::kStopped;
    }
    if (result == Z_STREAM_END) return ended_ = TResult::kEnd;
    const bool stalled = result == Z_BUF_ERROR && stream.avail_in != 0;
    if ((result != Z_OK && result != Z_BUF_ERROR) || stalled) return ended_ = TResult::kDamaged;
  }
}

TDeflateStream::TDeflateStream() : stream_(std::make_unique<z_stream>()) {
  UseEngineAllocator(*stream_);
  ready_ = deflateInit(stream_.get(), Z_DEFAULT_COMPRESSION) == Z_OK;
}

TDeflateStream::~TDeflateStream() {
  if (ready_) deflateEnd(stream_.get());
}

bool TDeflateStream::Push(std::string_view input) {
  return ready_ && Run(input, Z_NO_FLUSH);
}

std::string TDeflateStream::Finish() {
  if (!ready_ || !Run(std::string_view(), Z_FINISH)) return std::string();
  return std::move(out_);
}

// Deflates into the end of out_, a piece at a time. Without Z_FINISH the
// call ends once zlib has taken all input and left room in its piece (it
// then holds no output back); with it, once the stream has ended.
bool TDeflateStream::Run(std::string_view input, int flush) {
  z_stream& stream = *stream_;
  size_t consumed = 0;
  for (;;) {
    if (stream.avail_in == 0) FeedNextSlice(stream, input, &consumed);
    const bool last = consumed == input.size();
    const size_t old = out_.size();
    out_.resize(old + kInflatePieceBytes);
    stream.next_out = reinterpret_cast<Bytef*>(out_.data() + old);
    stream.avail_out = static_cast<uInt>(kInflatePieceBytes);
    const int result = deflate(&stream, last ? flush : Z_NO_FLUSH);
    const bool roomLeft = stream.avail_out != 0;
    out_.resize(old + kInflatePieceBytes - stream.avail_out);
    if (result == Z_STREAM_ERROR) {
      ready_ = false;
      deflateEnd(&stream);
      return false;
    }
    if (result == Z_STREAM_END) return true;
    const bool inputUsed = stream.avail_in == 0 && consumed == input.size();
    if (flush != Z_FINISH && inputUsed && roomLeft) return true;
  }
}

}  // namespace ostrinel
