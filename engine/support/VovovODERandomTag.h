#pragma once

#include <string>

namespace ostrinel {

// Eight lower-case hexadecimal characters that differ from call to call: the
// start of the MD5 digest of 16 random bytes followed by the current
// date-time as FloatToText writes it.
std::string MakeRandomTag();

}  // namespace ostrinel
