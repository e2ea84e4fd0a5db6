#include "FilesToOpen.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "FileCollector.h"

namespace ostrinel {

bool HasPdfName(const std::string& name) {
  constexpr std::string_view kExtension = ".pdf";
  if (name.size() <= kExtension.size()) return false;
  const std::string_view tail(name.data() + name.size() - kExtension.size(), kExtension.size());
  return std::equal(tail.begin(), tail.end(), kExtension.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

// A folder found below another is walked by CollectFiles; what it finds there is
// always a *.pdf file, so only the names given directly are filtered.
FilesToOpen CollectFilesToOpen(const std::vector<std::string>& names, bool only_pdf) {
  FilesToOpen result;
  for (const std::string& name : names) {
    std::error_code error;
    const bool folder = std::filesystem::is_directory(name, error);
    if (only_pdf && !folder && !HasPdfName(name)) continue;
    CollectedFiles collected = CollectFiles({name}, true);
    for (BatchFile& file : collected.files) result.files.push_back(std::move(file.name));
    for (std::string& failure : collected.failures) result.failures.push_back(std::move(failure));
  }
  return result;
}

}  // namespace ostrinel
