// A stream's data decoded through its filters piece by piece, for readers
// that need the head of the data (the segments of a JPEG image before its
// scan, an object stream's offset table) or only its size, and for writers
// that pass it on (a JPEG image cut as it is decoded): the decoded data is
// never held whole.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace ostrinel {

class TPDFStream;

// Receives decoded bytes in order; answers false to stop the decoding.
using TPieceSink = std::function<bool(std::string_view piece)>;

// How a decoding in pieces ended.
enum class TPiecesEnd {
  kWhole,        // every byte was handed over
  kStopped,      // the sink answered false
  kDamaged,      // Flate data that does not inflate: GetDecodedData gives
                 // empty bytes for it
  kLimitPassed,  // a filter's output passed limit
  kBudgetSpent,  // the store's decode budget ran out
};

// The bytes stream.GetDecodedData(limit) gives, handed to sink in pieces as
// they are decoded. Flate without a predictor decodes piece by piece, so a
// sink that stops early stops the inflating; every other filter the engine
// decodes (predictors, LZW, ASCII85, ASCII hex) takes its whole input first.
// Each filter's output is charged to the store's decode budget as it comes.
// Pieces handed over stay handed over when the decoding ends otherwise than
// kWhole: a caller that needs all of the data checks the answer.
TPiecesEnd DecodeStreamInPieces(TPDFStream& stream, size_t limit, const TPieceSink& sink);

}  // namespace ostrinel
