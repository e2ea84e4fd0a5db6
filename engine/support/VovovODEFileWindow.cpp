/*
 * Serves byte ranges of the data from a buffer filled at file offsets, or directly from the view.
 * Ahead decides whether a range is worth buffering and passes such ranges to Range, which refills
 * the buffer when needed.
 */
#include "VovovODEFileWindow.h"

#include <algorithm>
#include <cstdint>

#include "VovovODEDescriptorIO.h"
#include "VovovODEFileData.h"

namespace ostrinel {

TVovovODEFileWindow::TVovovODEFileWindow(const TVovovODEFileData& data, bool reads,
                                         std::size_t blockBytes)
    : data_(data),
      reads_(reads && data.Handle() >= 0),
      blockBytes_(std::max<std::size_t>(blockBytes, 1)) {}

std::string_view TVovovODEFileWindow::Ahead(std::size_t begin, std::size_t end) {
  const bool near = begin >= lastBegin_ && begin - lastBegin_ < kBlockBytes && end >= begin &&
                    end - begin <= kBlockBytes;
  const bool held = begin >= bufferBegin_ && end <= bufferBegin_ + buffer_.size();
  // Recorded for view answers too, so after a jump the next range close by counts as near and
  // starts buffering there.
  lastBegin_ = begin;
  if (near || held) return Range(begin, end);
  const std::string_view view = data_.View();
  end = std::min(end, view.size());
  return begin < end ? view.substr(begin, end - begin) : std::string_view();
}

std::string_view TVovovODEFileWindow::Range(std::size_t begin, std::size_t end) {
  const std::string_view view = data_.View();
  end = std::min(end, view.size());
  if (begin >= end) return {};
  if (!reads_) return view.substr(begin, end - begin);
  // A range that only partly overlaps the buffer also refills: with 1000 to 263144 held, asking
  // for 263100 to 263200 reads again from 263100.
  if (begin < bufferBegin_ || end > bufferBegin_ + buffer_.size()) {
    const std::size_t size = std::min(std::max(blockBytes_, end - begin), view.size() - begin);
    buffer_.resize(size);
    const std::int64_t offset = data_.FileOffsetOf(view.substr(begin, 0));
    const auto wanted = static_cast<std::int64_t>(size);
    if (ReadDescriptorAt(data_.Handle(), buffer_.data(), wanted, offset) != wanted) {
      reads_ = false;
      buffer_ = std::string();
      return view.substr(begin, end - begin);
    }
    bufferBegin_ = begin;
  }
  return std::string_view(buffer_).substr(begin - bufferBegin_, end - begin);
}

}  // namespace ostrinel
