/*
 * Keeps a loaded file's bytes alive behind one string view, through an owner that is either a heap
 * string or a private read-only map. Assigning a string or mapping a file installs a new owner and
 * points the view into it; the other calls trim the view or pass through to the owner. The view
 * borrows from the owner, so slices taken from it die when the data is cleared, reassigned or
 * mapped again.
 */
#include "VovovODEFileData.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "VovovODEMapGuard.h"

namespace ostrinel {

// What holds the bytes that the view shows.
class TVovovODEFileData::TOwner {
 public:
  virtual ~TOwner() = default;
  virtual int Handle() const { return -1; }
  virtual bool Faulted() const { return false; }
  virtual void ReleasePages() {}
};

namespace {

class TMemoryBytes final : public TVovovODEFileData::TOwner {
 public:
  explicit TMemoryBytes(std::string bytes) : Bytes(std::move(bytes)) {}
  std::string Bytes;
};

// A read-only private map of a whole file, its guard slot and a descriptor
// of its own.
class TMappedFile final : public TVovovODEFileData::TOwner {
 public:
  TMappedFile(void* begin, std::size_t length, int slot, int handle)
      : Begin(begin), Length(length), slot_(slot), handle_(handle) {}
  ~TMappedFile() override {
    // The guard slot goes before the map: once unmapped, the address range may be given to another
    // mapping, which the slot would still cover.
    ReleaseMapGuard(slot_);
    munmap(Begin, Length);
    close(handle_);
  }
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;

  int Handle() const override { return handle_; }
  // A file cut inside its last page reads as zeros there without a fault;
  // its size tells.
  bool Faulted() const override {
    struct stat info;
    return MapFaulted(slot_) || fstat(handle_, &info) != 0 ||
           static_cast<std::uint64_t>(info.st_size) < Length;
  }

  // The map stays; the kernel drops the pages from this process and reads
  // them again, mostly from its page cache, on the next touch.
  void ReleasePages() override { madvise(Begin, Length, MADV_DONTNEED); }

  void* const Begin;
  const std::size_t Length;

 private:
  const int slot_;
  const int handle_;
};

}  // namespace

TVovovODEFileData::TVovovODEFileData() = default;
TVovovODEFileData::~TVovovODEFileData() = default;

TVovovODEFileData& TVovovODEFileData::operator=(std::string bytes) {
  auto held = std::make_unique<TMemoryBytes>(std::move(bytes));
  // The view points into the string inside the heap object, so moving the unique_ptr below leaves
  // it valid, even for a short string stored inline.
  view_ = held->Bytes;
  viewStart_ = 0;
  owner_ = std::move(held);
  return *this;
}

bool TVovovODEFileData::MapFile(int handle, std::int64_t from) {
  Clear();
  struct stat info;
  if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return false;
  if (from < 0 || from >= info.st_size) return false;
  const auto length = static_cast<std::size_t>(info.st_size);
  // The map starts at byte 0 because mmap takes only page-aligned offsets; from is applied to the
  // view instead.
  void* begin = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, handle, 0);
  if (begin == MAP_FAILED) return false;
  const int slot = GuardMap(begin, length);
  const int own = slot >= 0 ? fcntl(handle, F_DUPFD_CLOEXEC, 0) : -1;
  if (own < 0) {
    ReleaseMapGuard(slot);
    munmap(begin, length);
    return false;
  }
  auto map = std::make_unique<TMappedFile>(begin, length, slot, own);
  view_ = std::string_view(static_cast<const char*>(begin), length)
              .substr(static_cast<std::size_t>(from));
  viewStart_ = from;
  owner_ = std::move(map);
  return true;
}

void TVovovODEFileData::Clear() {
  itemsPerRelease_ = kItemsPerPageRelease;
  passedBytes_ = 0;
  bytesPerRelease_ = kResidentBudget;
  view_ = std::string_view();
  viewStart_ = 0;
  owner_.reset();
}

void TVovovODEFileData::RemovePrefix(std::size_t count) {
  count = std::min(count, view_.size());
  view_.remove_prefix(count);
  viewStart_ += static_cast<std::int64_t>(count);
}

void TVovovODEFileData::PlanPageReleases(std::uint64_t itemCount) {
  // For a 1 GiB view, 1024 items have a share of 1 MiB, which gives 16 items per release; 100
  // items are capped at 2 MiB each, which gives 8. The lower bound of 1 prevents a division by
  // zero when the view is empty or has fewer bytes than items.
  const std::uint64_t share = view_.size() / std::max<std::uint64_t>(itemCount, 1);
  const std::uint64_t perItem = std::clamp<std::uint64_t>(share, 1, kFaultAroundBytes);
  itemsPerRelease_ = static_cast<std::uint32_t>(
      std::clamp<std::uint64_t>(kResidentBudget / perItem, 1, kItemsPerPageRelease));
  bytesPerRelease_ = itemsPerRelease_ * perItem;
}

void TVovovODEFileData::ReleasePages() {
  if (owner_ != nullptr) owner_->ReleasePages();
}

int TVovovODEFileData::Handle() const {
  return owner_ != nullptr ? owner_->Handle() : -1;
}

std::int64_t TVovovODEFileData::FileOffsetOf(std::string_view bytes) const {
  // RemovePrefix moves viewStart_ along with the view, so the sum holds after trimming: mapped
  // from 100 and trimmed by 20, a slice 5 bytes into the view is at offset 125.
  return viewStart_ + (bytes.data() - view_.data());
}

bool TVovovODEFileData::Faulted() const {
  return owner_ != nullptr && owner_->Faulted();
}

}  // namespace ostrinel
