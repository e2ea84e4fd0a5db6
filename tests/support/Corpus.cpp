/*
 * Turns a tab-separated manifest into one record per row, keyed by the names in its header line.
 * Columns are therefore found by name and may come in any order, except the first, whose cell also
 * gives the file name.
 */
#include "support/Corpus.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ostrinel::testing {

namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream stream(line);
  std::string cell;
  while (std::getline(stream, cell, '\t')) cells.push_back(cell);
  // getline yields nothing after a final tab: "a\t" would give one cell instead of two.
  if (!line.empty() && line.back() == '\t') cells.emplace_back();
  return cells;
}

}  // namespace

const std::string& CorpusFile::Field(const std::string& column) const {
  // Static, so the returned reference stays valid after the call.
  static const std::string kEmpty;
  auto it = fields.find(column);
  return it == fields.end() ? kEmpty : it->second;
}

bool CorpusFile::HasTag(const std::string& tag) const {
  std::stringstream tags(Field("tags"));
  std::string one;
  while (std::getline(tags, one, ','))
    if (one == tag) return true;
  return false;
}

std::string CorpusDir() {
  const char* over = std::getenv("OSTRINEL_CORPUS_DIR");
  // A variable set to nothing counts as unset.
  return over && *over ? over : OSTRINEL_CORPUS_DIR;
}

std::vector<CorpusFile> LoadCorpus() {
  const std::string dir = CorpusDir();
  std::ifstream manifest(dir + "/manifest.tsv");
  std::vector<CorpusFile> files;
  std::string line;
  if (!std::getline(manifest, line)) return files;
  const std::vector<std::string> columns = SplitTabs(line);
  while (std::getline(manifest, line)) {
    const std::vector<std::string> cells = SplitTabs(line);
    if (cells.empty() || cells[0].empty()) continue;
    CorpusFile file;
    // A short row leaves its last columns out, and Field reads those as empty.
    for (size_t i = 0; i < columns.size() && i < cells.size(); ++i)
      file.fields[columns[i]] = cells[i];
    file.path = dir + "/" + cells[0];
    files.push_back(std::move(file));
  }
  return files;
}

}  // namespace ostrinel::testing
