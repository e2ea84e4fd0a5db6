#include "BatchPlan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <utility>

namespace ostrinel {
namespace {

bool ReadNamesFrom(const BatchOptions& batch, std::istream* in, std::vector<std::string>* names,
                   std::string* error) {
  const std::string& source = batch.files_from;
  const std::string shown = source == "-" ? "standard input" : source;
  std::ifstream file;
  if (source != "-") {
    file.open(source, std::ios::binary);
    if (!file) {
      *error = "cannot read names from " + shown + ": " + std::strerror(errno);
      return false;
    }
  }
  std::istream* stream = source == "-" ? in : &file;
  if (stream == nullptr || !ReadNames(*stream, batch.null_separated, names)) {
    *error = "cannot read names from " + shown;
    return false;
  }
  return true;
}

// The file an option's name reads ("-": standard input), as device and inode.
std::optional<std::pair<dev_t, ino_t>> FileIdentity(const std::string& name) {
  struct stat info;
  const int result = name == "-" ? ::fstat(STDIN_FILENO, &info) : ::stat(name.c_str(), &info);
  if (result != 0) return std::nullopt;
  return std::make_pair(info.st_dev, info.st_ino);
}

// Whether the password file and the list of names are one file under two names
// (standard input and /dev/stdin, say): one reader would take the password for a
// file name, or a name for the password.
bool ReadTheSameFile(const CliOptions& options) {
  if (options.password_file.empty() || options.batch.files_from.empty()) return false;
  const auto password = FileIdentity(options.password_file);
  return password && password == FileIdentity(options.batch.files_from);
}

}  // namespace

bool PlanBatch(const CliOptions& options, std::istream* in, BatchPlan* plan, std::string* error) {
  const BatchOptions& batch = options.batch;
  std::vector<std::string> names = options.files;
  if (ReadTheSameFile(options)) {
    *error = "--password-file and --files-from read the same file";
    return false;
  }
  if (!batch.files_from.empty() && !ReadNamesFrom(batch, in, &names, error)) return false;
  CollectedFiles collected = CollectFiles(names, batch.recursive);
  if (!options.output.empty() && collected.files.size() != 1) {
    *error = "an output file takes exactly one FILE";
    return false;
  }
  plan->files = std::move(collected.files);
  plan->failures = std::move(collected.failures);
  plan->skipped = std::move(collected.skipped);
  if (!batch.output_dir.empty()) plan->targets = PlanMirror(batch.output_dir, plan->files);
  return true;
}

}  // namespace ostrinel
