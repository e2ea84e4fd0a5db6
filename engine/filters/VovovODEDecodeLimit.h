#pragma once

#include <cstddef>

namespace ostrinel {

// Most bytes that decoding one stream may produce. A few kilobytes of Flate
// or LZW data can claim gigabytes; a stream whose decoded form would pass
// this is treated as damaged and gives empty bytes. Every decoder takes its
// limit as a parameter, so a chain of filters can pass on what is left of
// one budget.
inline constexpr size_t kMaxDecodedStreamBytes = size_t{1} << 30;

}  // namespace ostrinel
