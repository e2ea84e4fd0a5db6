#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "VovovODEStream.h"

namespace ostrinel {

// Raised by TVovovODEWideFileStream when a file cannot be created or opened;
// the message is always "Error".
class EVovovODEFileCreateError : public std::runtime_error {
 public:
  EVovovODEFileCreateError() : std::runtime_error("Error") {}
};

// A stream over a file named by wide (UTF-16) text. Offsets are 64-bit.
class TVovovODEWideFileStream final : public TVovovODEStream {
 public:
  // Mode that creates the file, replacing one of the same name: read and
  // write access, no sharing, permissions 0644 less the umask.
  static constexpr std::uint16_t kModeCreate = 0xFFFF;
  // Any other mode opens an existing file: one access value (low two bits)...
  static constexpr std::uint16_t kModeRead = 0x00;
  static constexpr std::uint16_t kModeWrite = 0x01;
  static constexpr std::uint16_t kModeReadWrite = 0x02;
  // ...plus one sharing value (bits 4-7) saying what other openers may do.
  // Sharing is checked for validity but cannot be enforced on POSIX.
  static constexpr std::uint16_t kShareNone = 0x10;
  static constexpr std::uint16_t kShareRead = 0x20;
  static constexpr std::uint16_t kShareWrite = 0x30;
  static constexpr std::uint16_t kShareReadWrite = 0x40;

  // Opens or creates the file at position 0. Raises EVovovODEFileCreateError
  // when it cannot: a missing file, a directory, no permission, an access
  // value of 3, a sharing value above kShareReadWrite, or a name with a NUL.
  TVovovODEWideFileStream(const std::u16string& file_name, std::uint16_t mode);
  ~TVovovODEWideFileStream() override;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Gives the new position as lseek reports it, -1 on failure.
  std::int64_t Seek(std::int64_t offset, TVovovODESeekOrigin origin) override;

  int Handle() const override { return handle_; }

 private:
  int handle_ = -1;
};

}  // namespace ostrinel
