// The offset table at the head of an object stream's data: pairs of an
// object number and the offset of its object after /First.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ostrinel {

class TPDFStream;

// An item of an offset table that is no number.
constexpr int64_t kNotATableNumber = INT64_MIN;

// The items of an offset table, text, as the object parser reads the array
// "[ text ]": each number's integer value clamped to 32 bits (decoded data
// is never longer, so sums of two cannot overflow), kNotATableNumber for an
// item that is no number; empty when the text is no array. A table of
// unsigned integers, as writers make them, is read without the parser: an
// object stream is opened for each of its objects a walk passes by.
std::vector<int64_t> ReadOffsetTable(std::string_view text);

// ReadOffsetTable of the first `first` bytes of the data of object stream
// stream (its /First), for a reader that needs only the table. The data is
// decoded in pieces (DecodeStreamInPieces) and only those bytes are kept,
// so a large stream is never held whole; the decoding still runs to the end,
// within limit, so that a stream whose objects cannot be read (its data
// damaged, or past limit) gives an empty table, as its objects would.
std::vector<int64_t> ReadStreamOffsetTable(TPDFStream& stream, int64_t first, size_t limit);

}  // namespace ostrinel
