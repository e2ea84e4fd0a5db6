// earlier-revision: the sections an incremental update leaves before the
// newest. Readers show only the newest, but the older ones stay in the file
// with every object as it was: the old author, replaced pages, removed
// text. Reported only: the writer writes one new revision, so any rewrite
// drops them.
#include <algorithm>
#include <set>
#include <string_view>

#include "document/VovovODEDocument.h"
#include "document/VovovODEXRef.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "earlier-revision";
// A linearized file names its linearization dictionary in its first object,
// within the first kilobyte.
constexpr size_t kLinearizationWindow = 1024;

struct TSections {
  std::set<int64_t> Read;     // every section read, /XRefStm streams included
  std::set<int64_t> Streams;  // the /XRefStm streams of hybrid files
};

// Reads the cross-reference chain of the file again, noting each section.
// A hybrid file's /XRefStm stream belongs to the section that names it.
TSections ReadSections(TVovovODEFileData& file) {
  TSections sections;
  TPDFXRefReader reader(file);
  reader.OnEntryPassed = [&file](size_t bytes) { file.PassedBytes(bytes); };
  reader.OnSection = [&sections](int64_t offset) {
    if (offset >= 0) sections.Read.insert(offset);
    if (offset < 0) sections.Read.erase(-offset);
  };
  reader.OnTrailer = [&sections](const std::string& text) {
    TPDFStructure store;
    auto* trailer = PDFCast<TPDFDictionary>(store.ParseObject(text));
    auto* stream =
        PDFCast<TPDFNumeric>(trailer != nullptr ? trailer->GetValue("XRefStm") : nullptr);
    if (stream != nullptr) sections.Streams.insert(stream->GetInteger());
  };
  reader.ReadSection(reader.FindStartXRef());
  return sections;
}

// The offsets of the revisions' sections, oldest first. A linearized file's
// first-page section is no revision of its own: it and the main section at
// the end together make the first revision.
std::vector<int64_t> RevisionSections(TVovovODEFileData& data) {
  TSections sections = ReadSections(data);
  const std::string_view file = data.View();
  std::vector<int64_t> revisions;
  for (int64_t offset : sections.Read) {
    if (sections.Streams.count(offset) == 0) revisions.push_back(offset);
  }
  std::string_view head = file.substr(0, kLinearizationWindow);
  if (head.find("/Linearized") != std::string_view::npos && !revisions.empty()) {
    revisions.erase(revisions.begin());
  }
  return revisions;
}

// Every revision but the newest (the section at the highest offset), with
// the bytes it spans: up to the "%%EOF" after its section.
void FindEarlierRevision(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  std::string_view file = document.FileData;
  std::vector<int64_t> sections = RevisionSections(document.FileData);
  const size_t count = sections.size();
  for (size_t i = 0; i + 1 < count; ++i) {
    size_t end = file.find("%%EOF", static_cast<size_t>(sections[i]));
    std::string detail = end == std::string_view::npos ? "section at byte " + std::to_string(sections[i])
                                                  : "bytes 0 to " + std::to_string(end + 5);
    findings.push_back(
        {kKind, "revision " + std::to_string(i + 1) + " of " + std::to_string(count), detail});
  }
}

}  // namespace

TPDFMetadataKind EarlierRevisionKind() {
  return {kKind, FindEarlierRevision, nullptr};
}

}  // namespace ostrinel
