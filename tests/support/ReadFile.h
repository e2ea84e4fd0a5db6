#pragma once

// The whole content of a file, for tests that compare files or feed them to
// the engine.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ostrinel::testing {

// Every byte of the file at path; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace ostrinel::testing
