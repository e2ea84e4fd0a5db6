// One entry of a document's metadata inventory.
#pragma once

#include <string>

namespace ostrinel {

// One place where a document holds metadata.
struct TPDFFinding {
  // "xmp", "info", "object-xmp", "piece-info", ...: the kind whose finder
  // reported it (VovovODEMetadataKinds.h).
  std::string Kind;
  // Where it is, for people: "catalog", "trailer /Info", "page 3",
  // "object 12 0", ...
  std::string Where;
  // What it says, UTF-8 text for people: a key and its value, a size, ...
  std::string Detail;
};

// The detail (or the end of the detail, after ", ") of a finding whose
// remover leaves the data as it is on purpose, because it cannot change it
// safely (JPEG data whose marker structure does not parse, filters it cannot
// write again). Such a finding stays after a removal of its kind.
inline constexpr char kNotChangedDetail[] = "not changed";

}  // namespace ostrinel
