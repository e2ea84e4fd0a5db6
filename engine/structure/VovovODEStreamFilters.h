// The filter list of a stream and the decoding of one filter: what the
// decoding of a whole stream (GetDecodedData, VovovODEStreamDecoding.cpp) and
// the decoding in pieces (VovovODEStreamPieces.cpp) share.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ostrinel {

class TPDFDictionary;

// One entry of a stream's filter list: the filter's name and its parameter
// dictionary, nil when it has none (owned by the stream's store).
struct TStreamFilter {
  std::string Name;
  TPDFDictionary* Parms = nullptr;
};

// The names of dict's /Filter in order: a name gives one, an array the
// names among its items (other items are skipped, and the later ones move
// up). /DecodeParms (or its short form /DP when it is absent) gives the
// parameters: a dictionary to the first filter, an array's dictionaries to
// the filters at their positions.
std::vector<TStreamFilter> ReadStreamFilters(TPDFDictionary* dict);

// True for the filters ApplyStreamFilter decodes.
bool DecodesFilter(const TStreamFilter& filter);

// True for Flate without a predictor, which decodes piece by piece.
bool IsPlainFlate(const TStreamFilter& filter);

// data run through filter: Flate (with its predictor), LZW, ASCII85 or
// ASCII hex. The expanding decoders stop once their output passes limit and
// give empty bytes, setting *limitPassed; ASCII85 at most quadruples its
// input and the others shrink it. nullopt for a filter the engine does not
// decode (DCTDecode among them), which passes data on unchanged.
std::optional<std::string> ApplyStreamFilter(const TStreamFilter& filter, const std::string& data,
                                             size_t limit, bool* limitPassed);

}  // namespace ostrinel
