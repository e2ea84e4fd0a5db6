#include "VovovODEPDFDate.h"

#include <cstdlib>
#include <ctime>

#include "VovovODEDateFormat.h"
#include "VovovODETextFunctions.h"

namespace ostrinel {

std::string PDFDateText(const TVovovODEDateParts& local, int offsetMinutes) {
  TVovovODEDateParts seconds = local;
  // The text shows whole seconds; without milliseconds the day count cannot
  // round up into the next second (or day).
  seconds.Millisecond = 0;
  std::string text = "D:" + FormatDateText("yyyymmddhhnnss", EncodeDayCount(seconds));
  if (offsetMinutes == 0) return text + "Z";
  const int magnitude = std::abs(offsetMinutes);
  return text + (offsetMinutes < 0 ? "-" : "+") + ZeroPadInt(magnitude / 60, 2) + "'" +
         ZeroPadInt(magnitude % 60, 2) + "'";
}

// The date and the zone come from the same localtime_r call, so a date taken
// just as daylight-saving time begins or ends still carries its own offset.
std::string CurrentPDFDate() {
  int offsetMinutes = 0;
  const TVovovODEDateParts parts = LocalDateParts(std::time(nullptr), &offsetMinutes);
  return PDFDateText(parts, offsetMinutes);
}

}  // namespace ostrinel
