#pragma once

#include <string>
#include <string_view>

namespace ostrinel {

// Decodes ASCII hexadecimal text: each pair of hex digits (either case) gives
// one byte, every other byte (white space included) is ignored, and the text
// ends at the first ">" or at the end of the data when the marker is missing.
// A final lone digit counts as if followed by "0". Peers read the filter the
// same way, and producers use it for XMP packets and cross-reference streams.
std::string DecodeASCIIHex(std::string_view data);

// Encodes data as upper-case hex pairs, a line feed after every 64 digits,
// ended by ">": what DecodeASCIIHex reads back as data.
std::string EncodeASCIIHex(std::string_view data);

}  // namespace ostrinel
