/*
 * Writes a moment as a PDF date in local time, taking the clock fields and the UTC offset from one
 * localtime_r call so that they agree.
 */
#include "PdfDateStamp.h"

#include <cstdio>
#include <cstdlib>

namespace ostrinel {

std::string PdfDateStamp(std::time_t when) {
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return std::string();
  char text[96];
  std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  const long minutes = local.tm_gmtoff / 60;
  if (minutes == 0) return std::string(text) + "Z";
  char zone[48];
  // The sign is written apart, so both parts need labs: -330 minutes becomes "-05'30'".
  std::snprintf(zone, sizeof zone, "%c%02ld'%02ld'", minutes < 0 ? '-' : '+',
                std::labs(minutes) / 60, std::labs(minutes) % 60);
  return std::string(text) + zone;
}

}  // namespace ostrinel
