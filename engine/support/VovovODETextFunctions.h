#pragma once

#include <cstdint>
#include <string>

#include "VovovODEDateFormat.h"
#include "VovovODENumberFormat.h"

namespace ostrinel {

// Byte-string and integer text helpers. Positions are 1-based; 0 means not
// found. The number and date formatters come with this header.

// Position of the first occurrence of sub in text; 0 when absent or sub is empty.
std::int64_t TextPos(const std::string& sub, const std::string& text);

// At most count bytes of text from position start (below 1 counts as 1);
// empty when start is beyond the end or count is not positive.
std::string SubText(const std::string& text, std::int64_t start, std::int64_t count);

// text without leading and trailing bytes 0x00-0x20.
std::string TrimText(const std::string& text);

// text with a-z changed to A-Z; every other byte unchanged.
std::string UpperText(const std::string& text);

// text read as a number: decimal digits with an optional sign, or "$" and
// hexadecimal digits. The default for anything else (spaces included) and
// for a value outside the result type.
std::int32_t TextToIntDef(const std::string& text, std::int32_t default_value);
std::int64_t TextToInt64Def(const std::string& text, std::int64_t default_value);

// Decimal text, "-" before negatives.
std::string IntToText(std::int64_t value);

// Upper-case hexadecimal text of at least digits digits, zero-padded on the
// left. A negative value is written as its 64-bit two's complement.
std::string IntToHexText(std::int64_t value, int digits);

// Decimal text left-padded with "0" to width; a longer text is given whole
// and a negative value gives width zeros.
std::string ZeroPadInt(std::int64_t value, int width);

}  // namespace ostrinel
