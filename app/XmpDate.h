#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrinel {

// Reads an XMP date and gives it in the summary's layout. The forms read are YYYY,
// YYYY-MM, YYYY-MM-DD and YYYY-MM-DDThh:mm, YYYY-MM-DDThh:mm:ss, YYYY-MM-DDThh:mm:ss.s
// (any number of fraction digits), each time optionally followed by a zone designator
// Z, +hh:mm or -hh:mm. Leading and trailing characters of code 32 or less are ignored.
//
// A date without a time is given as written (it names no instant to convert). A time
// with a zone designator is converted to local time and given as
// "YYYY-MM-DD hh:mm:ss", fractions dropped; a time without one is in an unknown zone
// and is given in the same layout unconverted. Nothing when value is not in one of
// these forms or names a date or time that does not exist.
std::optional<std::string> ParseXmpDate(std::string_view value);

}  // namespace ostrinel
