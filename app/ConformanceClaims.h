#pragma once

#include <string>
#include <string_view>

namespace ostrinel {

// The PDF/A and PDF/UA identification that an XMP packet claims (the pdfaid: and
// pdfuaid: properties: part, conformance, amd, rev), as a new packet that holds those
// claims and nothing else. An archived document that loses its packet loses its
// conformance claim; this packet keeps it without anything about the author. Empty
// when the packet claims neither or is no well-formed XMP.
std::string ConformanceClaimsPacket(std::string_view packet);

}  // namespace ostrinel
