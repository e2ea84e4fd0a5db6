#include "ConformanceClaims.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrinel {
namespace {

const std::string kHead =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
    "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>";
const std::string kTail = "</rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>";

// Claims as attributes and as elements, of PDF/A and of PDF/UA, keep only those; a
// packet without claims, or one that is no XML, gives nothing.
TEST(ConformanceClaimsTest, KeepsOnlyTheClaims) {
  const std::string pdfa = "xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/'";
  const std::string pdfua = "xmlns:pdfuaid='http://www.aiim.org/pdfua/ns/id/'";
  const std::string dc = "xmlns:dc='http://purl.org/dc/elements/1.1/'";
  struct Case {
    std::string packet;
    std::string claims;  // the Description lines of the new packet; empty: no packet
  };
  const Case kCases[] = {
      {kHead + "<rdf:Description rdf:about='' " + pdfa + " " + dc +
           " pdfaid:part='2' pdfaid:conformance='B'><dc:creator>Secret</dc:creator>"
           "</rdf:Description>" + kTail,
       "  <rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" "
       "pdfaid:part=\"2\" pdfaid:conformance=\"B\"/>\n"},
      {kHead + "<rdf:Description rdf:about='' " + dc + "><dc:title>T</dc:title>"
           "</rdf:Description><rdf:Description rdf:about='' " + pdfua +
           "><pdfuaid:part>1</pdfuaid:part></rdf:Description>" + kTail,
       "  <rdf:Description rdf:about=\"\" xmlns:pdfuaid=\"http://www.aiim.org/pdfua/ns/id/\" "
       "pdfuaid:part=\"1\"/>\n"},
      {kHead + "<rdf:Description rdf:about='' " + dc + " dc:format='application/pdf'/>" + kTail,
       ""},
      {"<x:xmpmeta><oops></x:xmpmeta>", ""},
      {"", ""},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const std::string packet = ConformanceClaimsPacket(kCases[i].packet);
    if (kCases[i].claims.empty()) {
      EXPECT_EQ(packet, "") << "row " << i;
      continue;
    }
    EXPECT_NE(packet.find(kCases[i].claims), std::string::npos) << "row " << i << ": " << packet;
    EXPECT_EQ(packet.find("Secret"), std::string::npos) << "row " << i;
    EXPECT_EQ(packet.find("dc:"), std::string::npos) << "row " << i;
    // The new packet reads back to the same claims.
    EXPECT_EQ(ConformanceClaimsPacket(packet), packet) << "row " << i;
  }
}

}  // namespace
}  // namespace ostrinel
