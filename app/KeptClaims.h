#pragma once

#include <string>
#include <vector>

#include "MetadataEngine.h"
#include "XmpPacketWriter.h"

namespace ostrinel {

// What a remove writes back so that the file still conforms to what it claims.
struct KeptClaims {
  // The packet in place of the removed one; empty when there is nothing to keep.
  std::string packet;
  // The information entries to set once the rest is removed: after a --all remove, the
  // PDF/X claims the dictionary held; after a plain remove of a PDF/A file, the /ModDate
  // stamp, which the packet names.
  std::vector<InformationEntry> information;
};

// The claims (ConformanceClaims) in a new packet. A plain remove keeps the information
// dictionary; when claims say PDF/A, the packet also agrees with it (PdfaAgreement) as it
// will be once its /ModDate is set to stamp (a PDF date; when empty, the claims alone).
// A --all remove takes the dictionary and keeps of it only the entries that make a claim
// (InformationClaims). information is the file's dictionary.
KeptClaims KeepClaims(const std::vector<XmpProperty>& claims,
                      const std::vector<InformationEntry>& information, bool all,
                      const std::string& stamp);

}  // namespace ostrinel
