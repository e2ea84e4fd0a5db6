#include "ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace ostrinel {
namespace {

// Back to the start of the line, and the line erased.
constexpr char kClearLine[] = "\r\x1b[K";
// Redraws closer together than this only flicker and cost time on a fast batch.
constexpr std::chrono::milliseconds kRedrawInterval(100);
// Cells of the bar between the brackets.
constexpr int kBarWidth = 20;
// Before this much time has passed a rate says nothing yet.
constexpr double kMinSecondsForRate = 0.2;

std::string Bar(double fraction) {
  const int filled = static_cast<int>(std::lround(fraction * kBarWidth));
  return "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "]";
}

}  // namespace

std::string FormatBytes(double bytes) {
  static constexpr const char* kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB"};
  int unit = 0;
  while (bytes >= 1024 && unit + 1 < static_cast<int>(std::size(kUnits))) {
    bytes /= 1024;
    ++unit;
  }
  char text[32];
  if (unit == 0) {
    std::snprintf(text, sizeof text, "%.0f B", bytes);
  } else {
    std::snprintf(text, sizeof text, "%.1f %s", bytes, kUnits[unit]);
  }
  return text;
}

std::string FormatDuration(double seconds) {
  const auto total = static_cast<long long>(std::llround(std::max(seconds, 0.0)));
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  }
  return text;
}

ProgressBar::ProgressBar(std::ostream& err, std::size_t total_files, std::uintmax_t total_bytes,
                         Clock clock)
    : err_(err),
      total_files_(total_files),
      total_bytes_(total_bytes),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      start_(clock_()),
      last_draw_(start_) {}

void ProgressBar::FileDone(std::uintmax_t bytes) {
  ++done_files_;
  done_bytes_ += bytes;
  if (done_files_ >= total_files_ || clock_() - last_draw_ >= kRedrawInterval) Draw();
}

void ProgressBar::Clear() {
  if (shown_) err_ << kClearLine << std::flush;
  shown_ = false;
}

void ProgressBar::Show() {
  if (!shown_) Draw();
}

void ProgressBar::Draw() {
  last_draw_ = clock_();
  err_ << kClearLine << Line() << std::flush;
  shown_ = true;
}

// Time left follows the bytes when their total is known, since files differ in size
// far more than bytes differ in the time they take.
std::string ProgressBar::Line() const {
  const double seconds = std::chrono::duration<double>(clock_() - start_).count();
  const bool by_bytes = total_bytes_ > 0;
  const double done =
      by_bytes ? static_cast<double>(done_bytes_) : static_cast<double>(done_files_);
  const double total =
      by_bytes ? static_cast<double>(total_bytes_) : static_cast<double>(total_files_);
  const double fraction = total > 0 ? std::min(done / total, 1.0) : 1.0;
  std::string line = Bar(fraction) + " " + std::to_string(done_files_) + "/" +
                     std::to_string(total_files_) + " files, " +
                     FormatBytes(static_cast<double>(done_bytes_)) + " of " +
                     FormatBytes(static_cast<double>(total_bytes_));
  if (seconds < kMinSecondsForRate || done_files_ == 0) return line;
  char rate[32];
  std::snprintf(rate, sizeof rate, ", %.1f files/s", static_cast<double>(done_files_) / seconds);
  line += rate;
  line += ", " + FormatBytes(static_cast<double>(done_bytes_) / seconds) + "/s";
  if (done > 0 && done < total) {
    line += ", " + FormatDuration(seconds * (total - done) / done) + " left";
  }
  return line;
}

}  // namespace ostrinel
