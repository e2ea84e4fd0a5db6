#pragma once

// The real-world PDFs of the shared corpus and what manifest.tsv says of each
// (features, and what qpdf reports). End-to-end tests iterate over them and
// pick files by feature.

#include <map>
#include <string>
#include <vector>

namespace ostrinel::testing {

struct CorpusFile {
  std::string path;                           // absolute path of the PDF
  std::map<std::string, std::string> fields;  // manifest column -> value

  // The value of a manifest column, empty when the column is missing.
  const std::string& Field(const std::string& column) const;
  bool HasTag(const std::string& tag) const;  // one of the comma-separated "tags"
};

// The corpus folder: $OSTRINEL_CORPUS_DIR when set, else the build's default.
std::string CorpusDir();

// Every file listed in the manifest, in manifest order; empty when the corpus
// folder or its manifest is missing (callers skip then).
std::vector<CorpusFile> LoadCorpus();

}  // namespace ostrinel::testing
