#include "FileCollector.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ostrinel {
namespace {

namespace fs = std::filesystem;

bool HasPdfExtension(const std::string& name) {
  constexpr std::string_view kExtension = ".pdf";
  if (name.size() <= kExtension.size()) return false;
  const std::string_view tail(name.data() + name.size() - kExtension.size(), kExtension.size());
  return std::equal(tail.begin(), tail.end(), kExtension.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

std::uintmax_t SizeOf(const fs::path& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  return error ? 0 : size;
}

// The place below an output folder of a name given directly: its normal form
// without the root; empty when it climbs out of the folder or names none.
std::string RelativeOfName(const std::string& name) {
  const fs::path normal = fs::path(name).lexically_normal().relative_path();
  if (normal.empty() || normal == "." || *normal.begin() == ".." || normal.filename().empty()) {
    return {};
  }
  return normal.string();
}

// The entries of one folder, sorted by name; false with *reason when it cannot be
// read.
bool ListFolder(const fs::path& folder, std::vector<fs::directory_entry>* entries,
                std::string* reason) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) entries->push_back(*it);
  if (error) {
    *reason = folder.string() + ": cannot read the folder: " + error.message();
    return false;
  }
  std::sort(entries->begin(), entries->end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return true;
}

// Every *.pdf below root, in name order, a folder's files where its name sorts. The
// walk keeps its own stack, so a deep tree cannot exhaust the call stack; it never
// enters a symbolic link, so it cannot run in a circle, nor takes a link to a file: a
// link that another user placed in a shared folder would lead the work, and with it
// the write, to a file of that user's choosing.
void WalkFolder(const fs::path& root, CollectedFiles* collected) {
  std::vector<fs::directory_entry> pending = {fs::directory_entry(root)};
  bool at_root = true;  // the root is walked even when a link leads to it
  while (!pending.empty()) {
    const fs::directory_entry entry = std::move(pending.back());
    pending.pop_back();
    std::error_code error;
    if (at_root || (!entry.is_symlink(error) && entry.is_directory(error))) {
      at_root = false;
      std::vector<fs::directory_entry> entries;
      std::string reason;
      if (!ListFolder(entry.path(), &entries, &reason)) collected->failures.push_back(reason);
      // Reversed, so the first name is taken next.
      pending.insert(pending.end(), entries.rbegin(), entries.rend());
    } else if (!HasPdfExtension(entry.path().filename().string())) {
      continue;
    } else if (entry.is_symlink(error)) {
      collected->skipped.push_back(entry.path().string());
    } else if (entry.is_regular_file(error)) {
      collected->files.push_back({entry.path().string(),
                                  entry.path().lexically_relative(root).string(),
                                  SizeOf(entry.path())});
    }
  }
}

}  // namespace

bool ReadNames(std::istream& in, bool null_separated, std::vector<std::string>* names) {
  const char separator = null_separated ? '\0' : '\n';
  std::string name;
  while (std::getline(in, name, separator)) {
    if (!name.empty()) names->push_back(name);
  }
  return in.eof() && !in.bad();
}

CollectedFiles CollectFiles(const std::vector<std::string>& names, bool recursive) {
  CollectedFiles collected;
  for (const std::string& name : names) {
    std::error_code error;
    if (recursive && fs::is_directory(name, error)) {
      WalkFolder(name, &collected);
    } else {
      collected.files.push_back({name, RelativeOfName(name), SizeOf(name)});
    }
  }
  return collected;
}

}  // namespace ostrinel
