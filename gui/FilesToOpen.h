#pragma once

#include <string>
#include <vector>

namespace ostrinel {

// What an open of names (the open dialog's, a drop's, the command line's) works on.
struct FilesToOpen {
  std::vector<std::string> files;     // in the order given, a folder's files in name order
  std::vector<std::string> failures;  // "FOLDER: reason", one per folder not read
};

// Each name that is a folder stands for every regular file named *.pdf (any case) below
// it, as the command line's -r walks (see FileCollector.h: no symbolic link is
// followed); any other name stands for itself. With only_pdf, names given directly that
// are folders or not named *.pdf are left out, as a drop leaves them.
FilesToOpen CollectFilesToOpen(const std::vector<std::string>& names, bool only_pdf);

// True for a name ending in ".pdf", in any case.
bool HasPdfName(const std::string& name);

}  // namespace ostrinel
