#pragma once

#include <ctime>
#include <string>

namespace ostrinel {

// The PDF date of the moment when in the local time of the zone that TZ names, with
// the offset in force then, as the engine stamps /ModDate: "D:yyyymmddHHmmss" and "Z"
// for a zero offset, else "+HH'mm'" or "-HH'mm'". Empty when the C library cannot
// convert the moment.
std::string PdfDateStamp(std::time_t when);

}  // namespace ostrinel
