#pragma once

#include <string>

#include "VovovODEDateTime.h"

namespace ostrinel {

// The PDF date text "D:yyyymmddHHmmss" followed by the zone: "Z" when
// offsetMinutes (local time minus UTC) is 0, else "+" or "-", the hours of the
// offset as two digits, "'", its minutes as two digits, "'". Example:
// «D:20100503140509+01'00'». Only the parts' date and time of day to the
// second are used.
std::string PDFDateText(const TVovovODEDateParts& local, int offsetMinutes);

// PDFDateText of the current local date and time and the zone offset in force
// at that moment, both taken from one reading of the system clock.
std::string CurrentPDFDate();

}  // namespace ostrinel
