// The offset table at the head of an object stream's data: pairs of an
// object number and the offset of its object after /First.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ostrinel {

// An item of an offset table that is no number.
constexpr int64_t kNotATableNumber = INT64_MIN;

// The items of an offset table, text, as the object parser reads the array
// "[ text ]": each number's integer value clamped to 32 bits (decoded data
// is never longer, so sums of two cannot overflow), kNotATableNumber for an
// item that is no number; empty when the text is no array. A table of
// unsigned integers, as writers make them, is read without the parser: an
// object stream is opened for each of its objects a walk passes by.
std::vector<int64_t> ReadOffsetTable(std::string_view text);

}  // namespace ostrinel
