#pragma once

#include <string>
#include <string_view>

namespace ostrinel {

// Decodes ASCII base-85 text. Characters from "!" to "u" are digits, "z"
// stands for five "!" wherever it appears, every other byte (white space
// included) is ignored, and the text ends at the first "~" (the start of the
// "~>" end marker) or at the end of the data when the marker is missing.
// Each group of five digits gives four bytes, most significant first; a
// group whose value does not fit 32 bits gives four zero bytes. A final group
// of r digits (2 to 4) is padded with "u" and gives r - 1 bytes; a single
// final digit gives nothing.
std::string DecodeASCII85(std::string_view data);

// Encodes data in ASCII base-85: "z" for a group of four zero bytes, a
// final group of r bytes (1 to 3) as r + 1 digits, a line feed after every
// 64 characters, and the "~>" end marker: what DecodeASCII85 reads back as
// data.
std::string EncodeASCII85(std::string_view data);

}  // namespace ostrinel
