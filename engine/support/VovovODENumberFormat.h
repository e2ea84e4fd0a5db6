#pragma once

#include <string>

namespace ostrinel {

// General form with up to 15 significant digits, trailing zeros removed:
// fixed notation for 0 and for sizes from 0.0001 up to 15 digits before the
// point ("45678.5234722222", "0.0001"), otherwise scientific ("1.5E-7",
// "1E20"). The decimal separator is always "." whatever the locale, since
// these texts go into PDF files and digests. Not-a-number and infinities
// give "NAN", "INF" and "-INF".
std::string FloatToText(double value);

// value by a picture pattern of "0" (a digit always written) and "#" (a digit
// written when significant) placeholders, with an optional "." before the
// decimal places (at most 18); text before the first and after the last
// placeholder is copied, other characters between them are ignored. Rounds
// half away from zero: FormatNumber("00", 7.5) is "08". Not-a-number and
// infinities give the FloatToText form.
std::string FormatNumber(const std::string& pattern, double value);

}  // namespace ostrinel
