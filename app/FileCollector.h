#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace ostrinel {

// One file a batch works on.
struct BatchFile {
  std::string name;         // the name the engine opens: as given, or found below a folder
  std::string relative;     // its place in a mirrored tree; empty when it cannot have one
  std::uintmax_t size = 0;  // bytes, for the progress bar; 0 when unknown
};

// The files of a batch, in order, and the folders that could not be read.
struct CollectedFiles {
  std::vector<BatchFile> files;
  std::vector<std::string> failures;  // "FOLDER: reason", one per folder not read
  std::vector<std::string> skipped;   // symbolic links named *.pdf found below a folder
};

// The names in `in`, one per line, or ending with NUL when null_separated, so that
// any name a file system allows comes through. Empty names are skipped; a last name
// needs no terminator. False when the stream fails before its end.
bool ReadNames(std::istream& in, bool null_separated, std::vector<std::string>* names);

// The files the names stand for, in order. With recursive, a name that is a folder
// (also through a symbolic link) stands for every regular file named *.pdf (any case)
// below it, in name order, reached without following symbolic links, as find -P walks:
// a link named *.pdf is not taken but listed in skipped (a link to a folder is passed
// by unlisted); other files below it are ignored. Any other name is a file as it
// stands, whatever it names. A file found below folder F gets the relative name below
// F; a name given directly gets itself, made relative (a leading "/" dropped); a name
// that climbs out with ".." gets none.
CollectedFiles CollectFiles(const std::vector<std::string>& names, bool recursive);

}  // namespace ostrinel
