#include "VovovODEPDFDate.h"

#include <cstdlib>
#include <ctime>

#include "VovovODEDateFormat.h"
#include "VovovODETextFunctions.h"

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
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) gmtime_r(&now, &local);
  TVovovODEDateParts parts;
  parts.Year = local.tm_year + 1900;
  parts.Month = local.tm_mon + 1;
  parts.Day = local.tm_mday;
  parts.Hour = local.tm_hour;
  parts.Minute = local.tm_min;
  // A leap second is written as the last second of its minute.
  parts.Second = local.tm_sec > 59 ? 59 : local.tm_sec;
  return PDFDateText(parts, static_cast<int>(local.tm_gmtoff / 60));
}
