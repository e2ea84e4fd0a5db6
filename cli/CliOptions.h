#pragma once

#include <string>
#include <vector>

#include "BatchOptions.h"

namespace ostrinel {

// What the command line asks for.
struct CliOptions {
  enum Command { kHelp, kVersion, kShow, kRemove };
  Command command = kHelp;
  bool json = false;   // show: one JSON array instead of tables
  bool xml = false;    // show: the full packet after each table
  std::string output;  // remove: the file to write instead of FILE; empty: FILE
  bool all = false;      // remove: the information dictionary and every other kind too
  bool dry_run = false;  // remove: say what would go; write nothing
  bool break_signatures = false;  // remove: clean a signed file too, breaking its signatures
  bool attachments = false;  // remove: the attachments themselves too
  // --password PASSWORD, or --password-file FILE ("-": standard input); at most one.
  bool password_given = false;
  std::string password;
  std::string password_file;
  std::vector<std::string> files;
  BatchOptions batch;  // -r, -j, --output-dir, --files-from, -0, --jsonl, --progress
};

// Reads the arguments after the program name:
//   show [--json] [--xml] FILE...
//   remove [--all] [--attachments] [--dry-run] [--break-signatures] [-o OUT | --output OUT]
//          FILE...
//   --help | -h                      --version
// --password PASSWORD or --password-file FILE and the batch options of BatchOptions.h
// after either command. Options may come
// anywhere after the command; "--" ends them. --help anywhere asks for help. No FILE
// is needed when --files-from names the files. False, with *error set to a one-line
// reason, for a usage error.
bool ParseCliArguments(const std::vector<std::string>& args, CliOptions* options,
                       std::string* error);

}  // namespace ostrinel
