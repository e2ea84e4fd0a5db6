#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "filters/VovovODEDecodeLimit.h"
#include "filters/VovovODEPredictor.h"

// zlib's stream state, which the streaming classes below keep.
struct z_stream_s;

namespace ostrinel {

// Inflates zlib-wrapped deflate data. Empty input, damaged data (bad header,
// bad codes, bad checksum) and output that would pass `limit` bytes all give
// empty bytes; data that stops early gives what was inflated up to there.
// Bytes after the end of the deflate stream are ignored. Inflating stops as
// soon as the output passes `limit`; *limitPassed (when given) is set then.
std::string FlateDecompress(std::string_view data, size_t limit = kMaxDecodedStreamBytes,
                            bool* limitPassed = nullptr);

// FlateDecompress, then UndoPredictor with `parms` (a predictor below 2 means
// none).
std::string FlateDecodeWithPredictor(std::string_view data, const TPDFFlateParms& parms,
                                     size_t limit = kMaxDecodedStreamBytes,
                                     bool* limitPassed = nullptr);

// Deflates data into the zlib-wrapped form a FlateDecode stream holds, at
// zlib's default level; empty bytes when zlib fails (out of memory).
std::string FlateCompress(std::string_view data);

// The most bytes TInflateStream hands on at a time.
inline constexpr size_t kInflatePieceBytes = size_t{64} << 10;

// Inflates zlib-wrapped deflate data given in pieces and hands the output on
// in pieces as it comes, so that neither the input nor the output is held
// whole: a reader that needs the head of the data stops early, one that
// needs its size counts it. The data FlateDecompress reads, read the same
// way (bytes after the end of the deflate stream ignored, data that stops
// early ending where it stops).
class TInflateStream {
 public:
  // Receives the output in order; answers false to stop inflating.
  using TOutput = std::function<bool(std::string_view piece)>;
  enum class TResult {
    kMore,     // all input taken; more may follow
    kEnd,      // the deflate stream ended; later input is ignored
    kStopped,  // output answered false
    kDamaged,  // the data does not inflate (bad header, codes or checksum)
  };

  TInflateStream();
  ~TInflateStream();
  TInflateStream(const TInflateStream&) = delete;
  TInflateStream& operator=(const TInflateStream&) = delete;

  // Inflates input, the bytes that follow those given before, handing the
  // output to output in pieces of at most kInflatePieceBytes. After kEnd,
  // kStopped or kDamaged every later call answers the same.
  TResult Push(std::string_view input, const TOutput& output);

 private:
  std::unique_ptr<z_stream_s> stream_;
  bool ready_ = false;
  TResult ended_ = TResult::kMore;
  std::unique_ptr<char[]> piece_;
};

// Deflates data given in pieces into the zlib-wrapped form FlateCompress
// makes, at zlib's default level, holding only the deflated bytes.
class TDeflateStream {
 public:
  TDeflateStream();
  ~TDeflateStream();
  TDeflateStream(const TDeflateStream&) = delete;
  TDeflateStream& operator=(const TDeflateStream&) = delete;

  // Adds input, the bytes that follow those given before. False once zlib
  // failed (out of memory).
  bool Push(std::string_view input);
  // Ends the data and gives the deflated bytes; empty when zlib failed.
  // Call once, after the last Push.
  std::string Finish();

 private:
  bool Run(std::string_view input, int flush);

  std::unique_ptr<z_stream_s> stream_;
  bool ready_ = false;
  std::string out_;
};

}  // namespace ostrinel
