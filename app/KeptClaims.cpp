/*
 * Decides which packet and information entries a remove writes back. The all case comes first and
 * ignores stamp; otherwise a PDF/A claim with a stamp adds properties drawn from the dictionary,
 * and anything else gives the claims alone.
 */
#include "KeptClaims.h"

#include <algorithm>

#include "ConformanceClaims.h"
#include "PdfaAgreement.h"

namespace ostrinel {
namespace {

// information with its /ModDate (the first, which readers take) set to stamp, or added.
std::vector<InformationEntry> Stamped(std::vector<InformationEntry> information,
                                      const std::string& stamp) {
  const auto found =
      std::find_if(information.begin(), information.end(),
                   [](const InformationEntry& entry) { return entry.key == "ModDate"; });
  const InformationEntry entry{"ModDate", stamp, true};
  if (found != information.end()) *found = entry;
  if (found == information.end()) information.push_back(entry);
  return information;
}

}  // namespace

KeptClaims KeepClaims(const std::vector<XmpProperty>& claims,
                      const std::vector<InformationEntry>& information, bool all,
                      const std::string& stamp) {
  KeptClaims kept;
  if (all) {
    kept.packet = WriteXmpPacket(claims);
    kept.information = InformationClaims(information, claims);
    return kept;
  }
  if (!ClaimsPdfA(claims) || stamp.empty()) {
    kept.packet = WriteXmpPacket(claims);
    return kept;
  }
  std::vector<XmpProperty> properties = claims;
  // Stamped changes its own copy, so the packet is matched to the dictionary as it will be, not as
  // it is. The entry pushed below must carry the same stamp, or packet and dictionary would
  // disagree.
  for (XmpProperty& property : PdfaAgreement(Stamped(information, stamp))) {
    properties.push_back(std::move(property));
  }
  kept.packet = WriteXmpPacket(properties);
  kept.information.push_back({"ModDate", stamp, true});
  return kept;
}

}  // namespace ostrinel
