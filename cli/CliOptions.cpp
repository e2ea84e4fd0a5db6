/*
 * Turns the argument list into a CliOptions, or into false and a one-line reason.
 * ParseCliArguments resets the result, lets a request for help win, picks the command and leaves
 * the rest to ParseCommandArguments. That loop lends its index to the Take helpers, which move it
 * on when an option's value is the next argument. Rules that involve several options are checked
 * after the loop, so the order of options does not matter to them. The error string must be empty
 * on entry, because the batch branch reads it to recognise a failure.
 */
#include "CliOptions.h"

#include <cstddef>

namespace ostrinel {
namespace {

bool Fail(std::string* error, const std::string& reason) {
  *error = reason;
  return false;
}

// The value of -o/--output at args[*i] (in the same argument or the next), or false.
bool TakeOutput(const std::vector<std::string>& args, std::size_t* i, CliOptions* options,
                std::string* error) {
  // A reference into args, not a copy: it still names the option after *i has moved on to the
  // value.
  const std::string& arg = args[*i];
  std::string value;
  if (arg.starts_with("--output=")) {
    value = arg.substr(9);
  } else if (arg.size() > 2 && arg.starts_with("-o")) {
    // The value is all that follows the two characters, so "-oa.pdf" gives "a.pdf" and "-o=a.pdf"
    // gives "=a.pdf".
    value = arg.substr(2);
  } else if (*i + 1 < args.size()) {
    // The next argument is taken whatever it looks like, even "--". *i stays on it, and the
    // caller's ++i then steps past it.
    value = args[++*i];
  } else {
    return Fail(error, "option " + arg + " needs a file name");
  }
  // A non-empty output is the only mark that the option was seen, which is why an empty name has
  // to be refused below.
  if (!options->output.empty()) return Fail(error, "only one output file may be given");
  if (value.empty()) return Fail(error, "the output file name is empty");
  options->output = value;
  return true;
}

// --password and --password-file at args[*i], with their value in the same argument
// ("=") or the next. Sets *taken when arg is one of them.
bool TakePassword(const std::vector<std::string>& args, std::size_t* i, CliOptions* options,
                  std::string* error, bool* taken) {
  const std::string& arg = args[*i];
  const bool file = arg == "--password-file" || arg.starts_with("--password-file=");
  *taken = file || arg == "--password" || arg.starts_with("--password=");
  // True without *taken means "not mine", so the caller goes on to the other options.
  if (!*taken) return true;
  const std::string option = file ? "--password-file" : "--password";
  std::string value;
  // Only the "=" form is longer than the bare option: "--password=abc" has 14 characters against
  // 10, and substr(11) gives "abc".
  if (arg.size() > option.size()) {
    value = arg.substr(option.size() + 1);
  } else if (*i + 1 < args.size()) {
    value = args[++*i];
  } else {
    return Fail(error, "option " + option + " needs a value");
  }
  // Also refuses the same option given twice. An empty password is accepted, so it needs the flag;
  // an empty file name is not, so there the string is enough.
  if (options->password_given || !options->password_file.empty()) {
    return Fail(error, "only one of --password and --password-file may be given");
  }
  if (file && value.empty()) return Fail(error, "the password file name is empty");
  if (file) {
    options->password_file = value;
  } else {
    options->password = value;
    options->password_given = true;
  }
  return true;
}

bool IsOutputOption(const std::string& arg) {
  // "-o" covers both the bare option and "-oOUT", but not "--output", whose second character is a
  // dash.
  return arg == "--output" || arg.starts_with("--output=") || arg.starts_with("-o");
}

// Reads the options and files that follow the command.
bool ParseCommandArguments(const std::vector<std::string>& args, CliOptions* options,
                           std::string* error) {
  const bool show = options->command == CliOptions::kShow;
  bool options_ended = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool password = false;
    // A lone "-" counts as a FILE, and after "--" so does everything, even "--json".
    if (options_ended || arg == "-" || !arg.starts_with("-")) {
      options->files.push_back(arg);
    } else if (!TakePassword(args, &i, options, error, &password)) {
      return false;
    } else if (password) {
      continue;
    } else if (arg == "--") {
      options_ended = true;
    } else if (show && arg == "--json") {
      options->json = true;
    } else if (show && arg == "--xml") {
      options->xml = true;
    } else if (!show && arg == "--all") {
      options->all = true;
    } else if (!show && arg == "--dry-run") {
      options->dry_run = true;
    } else if (!show && arg == "--break-signatures") {
      options->break_signatures = true;
    } else if (!show && arg == "--attachments") {
      options->attachments = true;
    } else if (!show && IsOutputOption(arg)) {
      if (!TakeOutput(args, &i, options, error)) return false;
    } else if (TakeBatchOption(args, &i, !show, &options->batch, error)) {
      // True from TakeBatchOption only says that the option was a batch one; a bad value shows in
      // the error text.
      if (!error->empty()) return false;
    } else {
      return Fail(error, "unknown option " + arg + " for " + args[0]);
    }
  }
  if (options->files.empty() && options->batch.files_from.empty()) {
    return Fail(error, "no FILE given");
  }
  if (!options->output.empty() && options->files.size() > 1) {
    return Fail(error, "an output file takes exactly one FILE");
  }
  // Standard input has one reader: the password would be taken for a file name.
  if (options->password_file == "-" && options->batch.files_from == "-") {
    return Fail(error, "--password-file - and --files-from - cannot both read standard input");
  }
  const std::string refused = CheckBatchOptions(options->batch, options->json, options->output);
  return refused.empty() || Fail(error, refused);
}

}  // namespace

bool ParseCliArguments(const std::vector<std::string>& args, CliOptions* options,
                       std::string* error) {
  *options = CliOptions();
  if (args.empty()) return Fail(error, "no command given");
  for (const std::string& arg : args) {
    if (arg == "--") break;
    // This scan knows nothing of option values, so "show --password --help" asks for help too. The
    // command is still kHelp from the reset above.
    if (arg == "--help" || arg == "-h") return true;  // help wins wherever it is asked for
  }
  const std::string& command = args[0];
  if (command == "--version") {
    options->command = CliOptions::kVersion;
    return args.size() == 1 || Fail(error, "--version takes no arguments");
  }
  if (command == "show") {
    options->command = CliOptions::kShow;
  } else if (command == "remove") {
    options->command = CliOptions::kRemove;
  } else {
    return Fail(error, "unknown command " + command);
  }
  return ParseCommandArguments(args, options, error);
}

}  // namespace ostrinel
