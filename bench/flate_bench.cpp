// FlateDecompress against a plain zlib inflate loop on the same 50 MB of
// page-content-like data, compressed once. The engine's figure should stay
// within a tenth of the plain loop's.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string>

#include "filters/VovovODEFlate.h"

namespace {

constexpr size_t kPlainSize = size_t{50} << 20;
constexpr size_t kChunk = size_t{64} << 10;

// Text drawing operators with varying numbers: compresses about 4 to 1, as
// page content does.
std::string MakeContent() {
  std::mt19937 generator(11);
  std::string text;
  text.reserve(kPlainSize + 64);
  while (text.size() < kPlainSize) {
    text += "BT /F" + std::to_string(generator() % 4) + " 12 Tf " +
            std::to_string(generator() % 612) + " " + std::to_string(generator() % 792) +
            " Td (word" + std::to_string(generator() % 1000) + ") Tj ET\n";
  }
  text.resize(kPlainSize);
  return text;
}

const std::string& Compressed() {
  static const std::string data = [] {
    const std::string plain = MakeContent();
    uLongf length = compressBound(plain.size());
    std::string out(length, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &length,
              reinterpret_cast<const Bytef*>(plain.data()), plain.size(), Z_DEFAULT_COMPRESSION);
    out.resize(length);
    return out;
  }();
  return data;
}

// What a caller without the engine would write: fixed chunks appended.
std::string PlainInflate(const std::string& data) {
  z_stream stream{};
  inflateInit(&stream);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char chunk[kChunk];
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = kChunk;
    result = inflate(&stream, Z_NO_FLUSH);
    out.append(chunk, kChunk - stream.avail_out);
  }
  inflateEnd(&stream);
  return out;
}

void BM_FlateDecompress(benchmark::State& state) {
  const std::string& data = Compressed();
  if (ostrinel::FlateDecompress(data) != PlainInflate(data)) state.SkipWithError("outputs differ");
  for (auto _ : state) benchmark::DoNotOptimize(ostrinel::FlateDecompress(data));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPlainSize));
}

void BM_PlainInflate(benchmark::State& state) {
  const std::string& data = Compressed();
  for (auto _ : state) benchmark::DoNotOptimize(PlainInflate(data));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPlainSize));
}

BENCHMARK(BM_FlateDecompress)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_PlainInflate)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
