#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace ostrinel {

// Where a seek offset counts from.
enum class TVovovODESeekOrigin { Beginning = 0, Current = 1, End = 2 };

// A byte stream with 64-bit positions, read and written by the engine's
// loaders and writers. Failures are reported as counts, never raised.
class TVovovODEStream {
 public:
  TVovovODEStream() = default;
  virtual ~TVovovODEStream() = default;
  TVovovODEStream(const TVovovODEStream&) = delete;
  TVovovODEStream& operator=(const TVovovODEStream&) = delete;

  // Reads up to count bytes into buffer and gives how many were read: fewer
  // at the end of the stream, 0 at the end or when reading failed at once.
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  // Writes count bytes from buffer and gives how many were written; fewer
  // than count means the write failed part way, 0 that it failed at once.
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  // Moves the position and gives the new one, or -1 when the move is
  // refused (the position then stays where it was).
  virtual std::int64_t Seek(std::int64_t offset, TVovovODESeekOrigin origin) = 0;
  // The descriptor of the file under the stream, valid for the stream's
  // life, so that a file can be mapped or written by kernel copies; -1 when
  // the stream is no file.
  virtual int Handle() const { return -1; }

  // The current position, or -1 when the stream cannot tell.
  std::int64_t Position() { return Seek(0, TVovovODESeekOrigin::Current); }
  // The size, found by seeking to the end and back; -1 when seeking fails.
  std::int64_t Size();
};

// A stream over bytes held in memory. Writing past the end grows the bytes,
// filling any gap left by a seek beyond the end with zero bytes.
class TVovovODEMemoryStream final : public TVovovODEStream {
 public:
  TVovovODEMemoryStream() = default;
  // A stream over a copy of data, positioned at its start.
  explicit TVovovODEMemoryStream(std::string data) : data_(std::move(data)) {}

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TVovovODESeekOrigin origin) override;

  const std::string& Data() const { return data_; }
  // Moves the bytes out, leaving the stream empty at position 0.
  std::string TakeData();

 private:
  std::string data_;
  std::int64_t position_ = 0;
};

}  // namespace ostrinel
