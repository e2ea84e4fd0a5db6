// Number texts of PDF syntax: how the engine writes a number into a PDF file
// and how it reads a decimal number token back.
#pragma once

#include <string>

namespace ostrinel {

// The text of value with at most digits decimal places (clamped to 0..17):
// rounded to nearest, "." as separator, at least one digit before the point,
// no exponent at any magnitude, no trailing zeros after the point and no point
// when nothing is left after it. A value that rounds to zero is "0", never
// "-0"; an infinite or NaN value is "0" (PDF has no form for it).
// FormatPDFNumber(4, 1.23456) == "1.2346", FormatPDFNumber(4, 2.0) == "2".
std::string FormatPDFNumber(int digits, double value);

// True when text is a decimal number token: digits with at most one "." and
// at most one "-", which then stands first. The empty text is not one.
bool IsNumberText(const std::string& text);

// The value of a decimal number token; 0 for a text that IsNumberText refuses.
// Without a point the text is a 64-bit integer (0 when out of range). With a
// point: the absolute integer part plus the first nine digits after the point,
// negated when the text holds "-". "-.5" gives -0.5, "5." gives 5 and
// "3.14159265358979" gives 3.141592653. Integers near the top of the 64-bit
// range give the largest double below 2^63, so the value always writes back as
// a number that reads as itself.
double TextToNumber(const std::string& text);

}  // namespace ostrinel
