#pragma once

#include <string>
#include <vector>

#include "FileCollector.h"

namespace ostrinel {

// Where one file's result goes below the output folder, or why it cannot go there.
struct MirrorTarget {
  std::string path;      // output folder + the file's relative name
  std::string relative;  // that relative name, in normal form (empty with path)
  std::string refusal;   // empty, or why the file must not be written (path is empty then)
};

// The output of each file when results mirror the input tree below folder: the
// folder plus the file's relative name. A file is refused when it has no relative
// name, when an earlier file already goes to the same path, or when the path is the
// file itself (through a link, say), which would overwrite an original.
std::vector<MirrorTarget> PlanMirror(const std::string& folder,
                                     const std::vector<BatchFile>& files);

// Makes the place of the file relative (a normal relative name) below folder: creates
// folder when it is missing, then each folder above the file that is missing (mode
// 0777 less the umask), level by level and without following a symbolic link below
// folder, and checks that the file's own name is no symbolic link either. folder itself
// is followed, as given. False with *error when it cannot, or when a level or the name
// is a link ("PATH is a symbolic link; ..."): another user who may write below folder
// could aim a link at any file.
bool CreateParentFolders(const std::string& folder, const std::string& relative,
                         std::string* error);

}  // namespace ostrinel
