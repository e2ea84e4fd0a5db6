#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "MetadataEngine.h"
#include "XmpPacketWriter.h"

namespace ostrinel {

// The conformance claims an XMP packet makes: every property of the PDF/A and PDF/UA
// identification namespaces (pdfaid: part, conformance, amd, corr, rev, ...; pdfuaid:
// part, ...) and the PDF/X version (pdfxid:GTS_PDFXVersion), each once, in the order
// of the namespaces above. A claim is a short identifier; a value that is no simple
// text or is longer than a claim can be is not taken. Empty when the packet claims
// nothing or is no well-formed XMP.
std::vector<XmpProperty> ConformanceClaims(std::string_view packet);

// The claims include a PDF/A part (pdfaid:part): the file says it is PDF/A, whose
// information dictionary must agree with its packet.
bool ClaimsPdfA(const std::vector<XmpProperty>& claims);

// A new packet holding the claims of packet and nothing else (WriteXmpPacket). An
// archived document that loses its packet loses its conformance claim; this packet keeps
// it without anything about the author. Empty when the packet claims nothing.
std::string ConformanceClaimsPacket(std::string_view packet);

// The information entry may make a claim: the PDF/X version and conformance
// (GTS_PDFXVersion, GTS_PDFXConformance) and /Trapped, which PDF/X requires. Only a
// string, or for /Trapped one of its names, as short as a claim is, counts.
bool IsInformationClaim(const InformationEntry& entry);

// The entries of information that make a claim (IsInformationClaim), in its order.
// /Trapped is one only in a file that claims PDF/X (by GTS_PDFXVersion there, or by
// pdfxid:GTS_PDFXVersion among the packet's claims): elsewhere it is a writer's
// setting like any other.
std::vector<InformationEntry> InformationClaims(const std::vector<InformationEntry>& information,
                                                const std::vector<XmpProperty>& claims);

}  // namespace ostrinel
