/*
 * Recognises the batch options of a command line one at a time and stores them in a BatchOptions.
 * Flags are tried first, then options with a value, whose text may sit in the same argument or the
 * next. Being recognised and being valid are separate answers: the return value tells the first,
 * an empty error string the second. Conflicts between options are checked apart, after the last
 * one is read.
 */
#include "BatchOptions.h"

#include <charconv>

namespace ostrinel {
namespace {

// The value of an option spelled long ("--name VALUE", "--name=VALUE") or, when
// short is given, short ("-j VALUE", "-jVALUE"). False when args[*i] is not this
// option; *error says when it has no value.
bool TakeValue(const std::vector<std::string>& args, std::size_t* i, const std::string& name,
               const std::string& short_name, std::string* value, std::string* error) {
  const std::string& arg = args[*i];
  if (arg.starts_with(name + "=")) {
    *value = arg.substr(name.size() + 1);
  } else if (!short_name.empty() && arg.size() > 2 && arg.starts_with(short_name)) {
    *value = arg.substr(2);
  } else if (arg != name && arg != short_name) {
    return false;
  } else if (*i + 1 < args.size()) {
    *value = args[++*i];
  } else {
    *error = "option " + arg + " needs a value";
  }
  return true;
}

// The whole text must be a number: "8x" stops the parse before the end, and a value too big for
// int sets failure. Since 0 is refused, jobs is 0 only when the option was not given.
std::string ReadJobs(const std::string& text, int* jobs) {
  int value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || failure != std::errc() || end != text.data() + text.size() || value < 1 ||
      value > kMaxJobs) {
    return "the number of jobs must be 1 to " + std::to_string(kMaxJobs) + ", not '" + text + "'";
  }
  *jobs = value;
  return std::string();
}

// Options that take no value.
bool TakeFlag(const std::string& arg, BatchOptions* options) {
  if (arg == "-r" || arg == "--recursive") {
    options->recursive = true;
  } else if (arg == "-0" || arg == "--null") {
    options->null_separated = true;
  } else if (arg == "--jsonl") {
    options->jsonl = true;
  } else if (arg == "--progress") {
    options->progress = BatchOptions::kProgressOn;
  } else if (arg == "--no-progress") {
    options->progress = BatchOptions::kProgressOff;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool TakeBatchOption(const std::vector<std::string>& args, std::size_t* i, bool remove,
                     BatchOptions* options, std::string* error) {
  // Cleared first, because an empty error is later read as success.
  error->clear();
  if (TakeFlag(args[*i], options)) return true;
  // Copied before TakeValue can advance *i, so messages name the option and not its value;
  // "--output-dir=out" gives "--output-dir".
  const std::string option = args[*i].substr(0, args[*i].find('='));
  std::string value;
  if (TakeValue(args, i, "--jobs", "-j", &value, error)) {
    if (error->empty()) *error = ReadJobs(value, &options->jobs);
    return true;
  }
  std::string* target = nullptr;
  if (TakeValue(args, i, "--files-from", "", &value, error)) {
    target = &options->files_from;
  } else if (remove && TakeValue(args, i, "--output-dir", "", &value, error)) {
    target = &options->output_dir;
  } else {
    return false;
  }
  if (!error->empty()) return true;
  if (value.empty()) *error = "option " + option + " needs a non-empty value";
  // Tested before the assignment below, while a non-empty target still means an earlier use.
  // Repeating --jobs is allowed, and the last valid number wins.
  if (!target->empty()) *error = "option " + option + " may be given only once";
  *target = value;
  return true;
}

std::string CheckBatchOptions(const BatchOptions& options, bool json, const std::string& output) {
  if (options.jsonl && json) return "--json and --jsonl exclude each other";
  if (!options.output_dir.empty() && !output.empty()) {
    return "-o and --output-dir exclude each other";
  }
  if (options.null_separated && options.files_from.empty()) return "-0 needs --files-from";
  return std::string();
}

}  // namespace ostrinel
