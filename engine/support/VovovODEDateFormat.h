#pragma once

#include <string>

#include "VovovODEDateTime.h"

namespace ostrinel {

// date_time by a picture pattern: yy and yyyy (year), m and mm (month, or
// minute right after an hour), d and dd (day), h and hh (hour, 24-hour
// clock), n and nn (minute), s and ss (second), z and zzz (millisecond).
// Doubled letters pad to two digits, zzz to three; longer runs of m, d, h, n
// and s write two digits. Letters match in either case. Text in single or
// double quotes is copied without the quotes, any other character as it is.
std::string FormatDateText(const std::string& pattern, TVovovODEDateTime date_time);

}  // namespace ostrinel
