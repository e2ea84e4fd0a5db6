#pragma once

#include <string>

namespace ostrinel {

// A folder of one's own for the full-view file: made on first use below a base folder
// as base/run-XXXXXX (private to the user) and removed with its contents when the
// object goes. Workers of one run and runs side by side (a parallel batch spread over
// processes) each read back their own packet, never another's.
class RunFolder {
 public:
  explicit RunFolder(std::string base) : base_(std::move(base)) {}
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // The folder, made on the first call (the base too, when missing, private to the
  // user). Empty when it cannot be made; the work that needs it then fails.
  const std::string& Path();

 private:
  std::string base_;
  std::string path_;
  bool tried_ = false;
};

}  // namespace ostrinel
