#pragma once

// The steps the deep-clean corpus tests share: load a file, run every deep
// kind's finder, remove every removable kind and write the file again.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "document/VovovODEDocument.h"
#include "helpers/DeepKinds.h"
#include "inventory/VovovODEFinding.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "support/VovovODEStream.h"

namespace ostrinel::test {

// Loads bytes into doc; false when the load fails.
inline bool LoadDeepCleanDocument(TPDFDocument& doc, const std::string& bytes) {
  TVovovODEMemoryStream stream(bytes);
  return doc.LoadFromStream(stream);
}

// Every finding of every deep kind, in the kinds' order.
inline std::vector<TPDFFinding> FindDeepKinds(TPDFDocument& doc) {
  std::vector<TPDFFinding> findings;
  for (const TPDFMetadataKind& kind : DeepKinds()) kind.Find(doc, findings);
  return findings;
}

// The findings one a line: "kind | where | detail".
inline std::string FindingLines(const std::vector<TPDFFinding>& findings) {
  std::string lines;
  for (const TPDFFinding& f : findings) lines += f.Kind + " | " + f.Where + " | " + f.Detail + "\n";
  return lines;
}

// Runs every deep kind's remover on doc (a remover that fails fails the
// test) and writes the document; the written bytes, or nothing when the
// engine does not write it.
inline std::optional<std::string> RemoveDeepKindsAndSave(TPDFDocument& doc) {
  for (const TPDFMetadataKind& kind : DeepKinds()) {
    if (kind.Remove != nullptr) {
      EXPECT_TRUE(kind.Remove(doc)) << kind.Kind;
    }
  }
  TVovovODEMemoryStream saved;
  if (!doc.SaveToStream(saved)) return std::nullopt;
  return saved.TakeData();
}

}  // namespace ostrinel::test
