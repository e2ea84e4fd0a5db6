#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ostrinel {

// How a command works through many files: where the names come from, how many
// workers, where results go and how progress and results are shown.
struct BatchOptions {
  enum Progress { kProgressAuto, kProgressOn, kProgressOff };

  bool recursive = false;             // -r: a directory means every *.pdf below it
  int jobs = 0;                       // -j N: workers; 0 means one per processor
  std::string output_dir;             // remove --output-dir: results mirror the input tree here
  std::string files_from;             // --files-from: a file of names, "-" for standard input
  bool null_separated = false;        // -0: the names in files_from end with NUL, not line ends
  bool jsonl = false;                 // one JSON object per file, printed as it finishes
  Progress progress = kProgressAuto;  // auto: a bar when standard error is a terminal
};

// Most workers -j accepts: each holds a whole document in memory, so more than
// this only costs memory on any machine the program runs on.
inline constexpr int kMaxJobs = 256;

// Takes the batch option at args[*i], with its value from the same argument or the
// next one (advancing *i). remove tells which command the options are for. Answers
// false when args[*i] is no batch option; otherwise true, with *error set to a
// one-line reason when its value is wrong (and left empty when it was taken).
bool TakeBatchOption(const std::vector<std::string>& args, std::size_t* i, bool remove,
                     BatchOptions* options, std::string* error);

// The combinations the options refuse, checked once every option is read: a
// one-line reason, or empty. json tells whether show --json was asked for; output is
// remove's -o file.
std::string CheckBatchOptions(const BatchOptions& options, bool json, const std::string& output);

}  // namespace ostrinel
