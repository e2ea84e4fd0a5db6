#pragma once

// The local time zone of a test, set through TZ and put back afterwards.

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace ostrinel::testing {

// Whether the zone database holds a zone of name, such as "Europe/Berlin".
// Without it the C library quietly reads the name as UTC, so a test of a
// zone's rules would fail for the machine, not for the code; such a test
// skips instead. Zones written out in POSIX form ("CET-1CEST,M3.5.0,M10.5.0/3",
// "UTC0") need no database and no check.
inline bool HaveTimeZone(const std::string& name) {
  const char* dir = std::getenv("TZDIR");
  const std::filesystem::path base = dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo";
  std::error_code ignored;
  return std::filesystem::is_regular_file(base / name, ignored);
}

// Sets TZ to zone for the life of the object, then restores the TZ there was,
// or its absence; tzset() follows both, so the C library's local time does too.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const std::string& zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    ::setenv("TZ", zone.c_str(), 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> saved_;  // none: TZ was not set
};

}  // namespace ostrinel::testing
