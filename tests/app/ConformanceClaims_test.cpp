#include "ConformanceClaims.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrinel {
namespace {

const std::string kHead =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
    "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>";
const std::string kTail = "</rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>";

// Claims as attributes and as elements, of PDF/A (every property, corr among them), of
// PDF/UA and of PDF/X, keep only those; a packet without claims, or one that is no XML,
// gives nothing.
TEST(ConformanceClaimsTest, KeepsOnlyTheClaims) {
  const std::string pdfa = "xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/'";
  const std::string pdfua = "xmlns:pdfuaid='http://www.aiim.org/pdfua/ns/id/'";
  const std::string pdfx = "xmlns:pdfxid='http://www.npes.org/pdfx/ns/id/'";
  const std::string dc = "xmlns:dc='http://purl.org/dc/elements/1.1/'";
  struct Case {
    std::string packet;
    std::string claims;  // the Description lines of the new packet; empty: no packet
  };
  const Case kCases[] = {
      {kHead + "<rdf:Description rdf:about='' " + pdfa + " " + dc +
           " pdfaid:part='2' pdfaid:conformance='B'><dc:creator>Secret</dc:creator>"
           "</rdf:Description>" + kTail,
       "<rdf:Description xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" rdf:about=\"\" "
       "pdfaid:part=\"2\" pdfaid:conformance=\"B\"/>\n"},
      {kHead + "<rdf:Description rdf:about='' " + dc + "><dc:title>T</dc:title>"
           "</rdf:Description><rdf:Description rdf:about='' " + pdfua +
           "><pdfuaid:part>1</pdfuaid:part></rdf:Description>" + kTail,
       "<rdf:Description xmlns:pdfuaid=\"http://www.aiim.org/pdfua/ns/id/\" rdf:about=\"\" "
       "pdfuaid:part=\"1\"/>\n"},
      // The corrigendum and amendment of a claim stay; a repeated property counts once.
      {kHead + "<rdf:Description rdf:about='' " + pdfa + " pdfaid:part='1' pdfaid:amd='2005'>"
           "<pdfaid:conformance>B</pdfaid:conformance><pdfaid:corr>1</pdfaid:corr>"
           "</rdf:Description><rdf:Description rdf:about='' " + pdfa +
           " pdfaid:part='3'/>" + kTail,
       "<rdf:Description xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" rdf:about=\"\" "
       "pdfaid:part=\"1\" pdfaid:amd=\"2005\" pdfaid:conformance=\"B\" pdfaid:corr=\"1\"/>\n"},
      // The PDF/X version is a claim; the other pdfxid properties are not.
      {kHead + "<rdf:Description rdf:about='' " + pdfx +
           " pdfxid:GTS_PDFXVersion='PDF/X-4' pdfxid:Other='Secret'/>" + kTail,
       "<rdf:Description xmlns:pdfxid=\"http://www.npes.org/pdfx/ns/id/\" rdf:about=\"\" "
       "pdfxid:GTS_PDFXVersion=\"PDF/X-4\"/>\n"},
      // Markup in a claim is escaped; a value longer than a claim, or with structure, is
      // no claim.
      {kHead + "<rdf:Description rdf:about='' " + pdfa + " pdfaid:part='1&amp;&lt;2\"'" +
           " pdfaid:rev='" + std::string(33, '9') + "'><pdfaid:amd><rdf:Seq><rdf:li>Secret"
           "</rdf:li></rdf:Seq></pdfaid:amd></rdf:Description>" + kTail,
       "<rdf:Description xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" rdf:about=\"\" "
       "pdfaid:part=\"1&amp;&lt;2&quot;\"/>\n"},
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

// The information entries that make a PDF/X claim; another key, a value that is no
// string (/Trapped's name aside) or is longer than a claim, is none.
TEST(ConformanceClaimsTest, InformationClaims) {
  const struct {
    InformationEntry entry;
    bool claim;
  } kCases[] = {
      {{"GTS_PDFXVersion", "PDF/X-1:2001", true}, true},
      {{"GTS_PDFXConformance", "PDF/X-1a:2001", true}, true},
      {{"Trapped", "/False", false}, true},
      {{"Trapped", "True", true}, true},
      {{"Trapped", "[/True]", false}, false},
      {{"Trapped", "/Tr#75e", false}, false},
      {{"GTS_PDFXVersion", "12 0 R", false}, false},
      {{"GTS_PDFXVersion", std::string(33, 'X'), true}, false},
      {{"Title", "PDF/X-4", true}, false},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(IsInformationClaim(kCases[i].entry), kCases[i].claim) << "row " << i;
  }
}

}  // namespace
}  // namespace ostrinel
