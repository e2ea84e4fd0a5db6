#include "BatchPlan.h"

#include <cerrno>
#include <cstring>
#include <fstream>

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

}  // namespace

bool PlanBatch(const CliOptions& options, std::istream* in, BatchPlan* plan, std::string* error) {
  const BatchOptions& batch = options.batch;
  std::vector<std::string> names = options.files;
  if (!batch.files_from.empty() && !ReadNamesFrom(batch, in, &names, error)) return false;
  CollectedFiles collected = CollectFiles(names, batch.recursive);
  if (!options.output.empty() && collected.files.size() != 1) {
    *error = "an output file takes exactly one FILE";
    return false;
  }
  plan->files = std::move(collected.files);
  plan->failures = std::move(collected.failures);
  if (!batch.output_dir.empty()) plan->targets = PlanMirror(batch.output_dir, plan->files);
  return true;
}

}  // namespace ostrinel
