// The check of a file just written, before it takes the place of its target.
#pragma once

#include <string>
#include <vector>

namespace ostrinel {

class TPDFDocument;

// Loads the file at writtenPath (its exact bytes) into a new document, with saved's
// password, and answers true when the engine's own ciphers pass their known
// answers (for an encrypted saved), it loaded, its page count equals saved's
// (and its last page is found), its XMP packet equals saved's, and no kind in
// absentKinds (names of MetadataKinds) has a finding in it, other than one
// its remover leaves on purpose (detail ending in kNotChangedDetail). A kind name the
// engine does not know fails the check. saved is only read.
bool VerifyWrittenFile(const std::string& writtenPath, TPDFDocument& saved,
                       const std::vector<std::string>& absentKinds);

}  // namespace ostrinel
