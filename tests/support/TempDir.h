#pragma once

// A temporary folder that lives as long as the test that uses it.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace ostrinel::testing {

// A fresh directory under the system's temporary folder, removed with
// everything in it when the object goes. path() is empty when the folder
// could not be made, so a test that writes into it fails on its first file.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrinel-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Writes bytes to the file name inside the directory and gives its path.
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

 private:
  std::filesystem::path path_;
};

// The wide (UTF-16) form of a path made of ASCII and UTF-8 bytes, for tests
// that need no full decoder: every byte below 0x80 maps to itself.
inline std::u16string AsciiWide(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

}  // namespace ostrinel::testing
