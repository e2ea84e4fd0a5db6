#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace ostrinel {

// A one-line progress bar on a terminal: files done of the total, bytes done of the
// total, the rate and the time left, redrawn in place. Not thread-safe: the caller
// keeps calls apart (the batch runner calls it under its output lock).
class ProgressBar {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // err must outlive the bar. clock gives the time; the steady clock when empty.
  ProgressBar(std::ostream& err, std::size_t total_files, std::uintmax_t total_bytes,
              Clock clock = {});

  // One more file is done, of bytes bytes. The line is redrawn when it was last drawn
  // long enough ago, and always for the last file.
  void FileDone(std::uintmax_t bytes);
  // Erases the line, so other text can be written; the next redraw brings it back.
  void Clear();
  // Draws the line now, unless it is shown already.
  void Show();

  // The line as it would be drawn now, without the escapes that place it.
  std::string Line() const;

 private:
  void Draw();

  std::ostream& err_;
  const std::size_t total_files_;
  const std::uintmax_t total_bytes_;
  Clock clock_;
  const std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_draw_;
  std::size_t done_files_ = 0;
  std::uintmax_t done_bytes_ = 0;
  bool shown_ = false;
};

// bytes as "512 B", "1.5 KiB", "12.3 MiB", "2.0 GiB".
std::string FormatBytes(double bytes);
// seconds as "m:ss", or "h:mm:ss" from an hour on.
std::string FormatDuration(double seconds);

}  // namespace ostrinel
