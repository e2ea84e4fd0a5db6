#include "LocalTime.h"

#include <cerrno>
#include <ctime>

namespace ostrinel {

std::optional<DateTime> UtcToLocal(const DateTime& utc) {
  std::tm broken{};
  broken.tm_year = utc.year - 1900;
  broken.tm_mon = utc.month - 1;
  broken.tm_mday = utc.day;
  broken.tm_hour = utc.hour;
  broken.tm_min = utc.minute;
  broken.tm_sec = utc.second;
  errno = 0;
  const std::time_t instant = timegm(&broken);
  if (instant == static_cast<std::time_t>(-1) && errno != 0) return std::nullopt;
  // localtime_r need not look at TZ again; tzset makes a changed zone count.
  tzset();
  std::tm local{};
  if (localtime_r(&instant, &local) == nullptr) return std::nullopt;
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace ostrinel
