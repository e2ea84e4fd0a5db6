#pragma once

#include <string>
#include <vector>

#include "FileCollector.h"

namespace ostrinel {

// Where one file's result goes below the output folder, or why it cannot go there.
struct MirrorTarget {
  std::string path;     // output folder + the file's relative name
  std::string refusal;  // empty, or why the file must not be written (path is empty then)
};

// The output of each file when results mirror the input tree below folder: the
// folder plus the file's relative name. A file is refused when it has no relative
// name, when an earlier file already goes to the same path, or when the path is the
// file itself (through a link, say), which would overwrite an original.
std::vector<MirrorTarget> PlanMirror(const std::string& folder,
                                     const std::vector<BatchFile>& files);

// Creates the folders above path that are missing; false with *error when it cannot.
bool CreateParentFolders(const std::string& path, std::string* error);

}  // namespace ostrinel
