// A PDF/A, PDF/UA or PDF/X file stays one after `ostrinel remove`, with or
// without --all: the packet goes, but the conformance claims (every pdfaid: and
// pdfuaid: property, pdfxid:GTS_PDFXVersion) are written back, and exiftool
// reads the source's claims in the written file. --all keeps of the
// information dictionary only the PDF/X claims; a plain remove of a PDF/A file
// leaves a packet that agrees with the dictionary, and the file's /ID.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <string>
#include <vector>

#include "helpers/OnePagePdf.h"
#include "helpers/TinyPdf.h"
#include "support/CorpusCliTest.h"
#include "support/Json.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::RunTool;

class CliConformanceTest : public testing::CorpusCliTest {
 protected:
  CliConformanceTest() : CorpusCliTest({"exiftool"}) {}
};

// The claims exiftool reads in the file, one "[group] tag : value" a line.
std::string Claims(const std::string& path) {
  return RunTool({"exiftool", "-a", "-G1", "-s", "-XMP-pdfaid:all", "-XMP-pdfuaid:all", path})
      .out;
}

TEST_F(CliConformanceTest, RemoveKeepsTheClaims) {
  const struct {
    const char* file;
    const char* claim;  // what the source claims, for the failure message
  } kFiles[] = {
      {"pdfbox__PDFA3A.pdf", "PDF/A-3a"},
      {"pysamples__crazyones-pdfa.pdf", "PDF/A-1b"},
      {"verapdf__PDF_UA-1__7.1-t09-pass-a.pdf", "PDF/UA-1"},
  };
  const std::vector<std::string> kModes[] = {{"remove"}, {"remove", "--all"}};
  for (size_t i = 0; i < std::size(kFiles); ++i) {
    const std::string source = CorpusPath(kFiles[i].file);
    ASSERT_FALSE(source.empty()) << kFiles[i].file << " is not in the corpus";
    const std::string claims = Claims(source);
    ASSERT_NE(claims.find("Part"), std::string::npos) << kFiles[i].file << ": " << claims;
    for (size_t mode = 0; mode < std::size(kModes); ++mode) {
      const std::string label = "file " + std::to_string(i) + " (" + kFiles[i].claim +
                                "), mode " + std::to_string(mode);
      const std::string out = (dir_ / ("out" + std::to_string(i) + "-" +
                                       std::to_string(mode) + ".pdf"))
                                  .string();
      std::vector<std::string> argv = {OSTRINEL_CLI_PROGRAM};
      argv.insert(argv.end(), kModes[mode].begin(), kModes[mode].end());
      argv.insert(argv.end(), {"-o", out, source});
      const testing::ToolResult run = RunTool(argv);
      ASSERT_EQ(run.exit_code, 0) << label << ": " << run.err;
      EXPECT_EQ(Claims(out), claims) << label;
    }
  }
}

// Small files made here. Both hold a page, an /ID, a packet with a secret and an
// information dictionary.
std::string ClaimingPdf(const std::string& description, const std::string& information) {
  const std::string packet =
      "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
      "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
      "rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' " +
      description +
      "><dc:rights>Secret</dc:rights></rdf:Description></rdf:RDF></x:xmpmeta>"
      "<?xpacket end='w'?>";
  test::TinyPdf pdf;
  test::AddOnePage(pdf, "/Metadata 5 0 R");
  pdf.Object(4, "<< " + information + " >>");
  pdf.Stream(5, "/Type /Metadata /Subtype /XML", packet);
  return pdf.Finish(
      pdf.Table("/Root 1 0 R /Info 4 0 R /ID [<00112233445566778899AABBCCDDEEFF> "
                "<00112233445566778899AABBCCDDEEFF>]"));
}

// PDF/X-1a: its version in the packet, version, conformance and /Trapped in /Info.
std::string PdfxFile() {
  return ClaimingPdf(
      "xmlns:pdfxid='http://www.npes.org/pdfx/ns/id/' "
      "pdfxid:GTS_PDFXVersion='PDF/X-1:2001'",
      "/Title (Plan) /GTS_PDFXVersion (PDF/X-1:2001) "
      "/GTS_PDFXConformance (PDF/X-1a:2001) /Trapped /True /Company (ACME)");
}

// PDF/A-1b with its corrigendum, and every information entry that has an XMP equivalent:
// text in UTF-16BE, in PDFDocEncoding and with markup characters, dates with zones. Its
// /Trapped is no claim: the file claims no PDF/X.
std::string PdfaFile() {
  return ClaimingPdf(
      "xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/' pdfaid:part='1' "
      "pdfaid:conformance='B' pdfaid:corr='1'",
      "/Title <FEFF005A006F00EB002003A9> /Author (Jos\\351) /Subject (S & <x>) "
      "/Keywords (a, b) /Creator (Writer) /Producer (Prod) "
      "/CreationDate (D:20240102030405+01'00') /ModDate (D:20240102030405Z) "
      "/Trapped /False /Company (ACME)");
}

class CliConformanceClaimsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* judge : {"exiftool", "qpdf"}) {
      if (!testing::HaveTool(judge)) GTEST_SKIP() << judge << " is not installed";
    }
    ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  }

  // Removes (with --all when all) from a copy of bytes named name; the copy's path.
  std::string Removed(const std::string& name, const std::string& bytes, bool all,
                      testing::ToolResult* run) {
    const std::string path = dir_.Write(name, bytes).string();
    std::vector<std::string> argv = {OSTRINEL_CLI_PROGRAM, "remove", path};
    if (all) argv.insert(argv.begin() + 2, "--all");
    *run = RunTool(argv);
    return path;
  }

  testing::TempDir dir_;
};

using Tags = std::map<std::string, std::string>;

// The XMP and PDF tags exiftool reads in each file, "group:tag" to value, read by one
// run; a list's items are joined by ", " (exiftool splits /Keywords at its commas).
std::vector<Tags> TagsOf(const std::vector<std::string>& paths) {
  std::vector<std::string> argv = {"exiftool", "-j", "-G1", "-XMP:all", "-PDF:all"};
  argv.insert(argv.end(), paths.begin(), paths.end());
  const std::optional<testing::JsonValue> json = testing::ParseJson(RunTool(argv).out);
  std::vector<Tags> all(paths.size());
  for (size_t i = 0; json && i < json->items.size() && i < paths.size(); ++i) {
    for (const auto& [tag, value] : json->items[i].members) {
      std::string text = value.text;
      for (const testing::JsonValue& item : value.items) {
        text += (text.empty() ? "" : ", ") + item.text;
      }
      all[i][tag] = text;
    }
  }
  return all;
}

// The tags of the information dictionary itself, not exiftool's facts about the file.
std::vector<std::string> InformationTags(const Tags& tags) {
  std::vector<std::string> keys;
  for (const auto& [tag, value] : tags) {
    const bool fact = tag == "PDF:PDFVersion" || tag == "PDF:Linearized" || tag == "PDF:PageCount";
    if (tag.starts_with("PDF:") && !fact) keys.push_back(tag);
  }
  return keys;
}

std::string Trailer(const std::string& path) {
  return RunTool({"qpdf", "--show-object=trailer", path}).out;
}

// Each remove keeps each claim of the source, as exiftool reads it; --all leaves of the
// information only its claims (none: no /Info at all) and of the packet only its claims.
TEST_F(CliConformanceClaimsTest, ClaimsStayAfterEveryRemove) {
  const std::vector<std::string> kPdfxClaims = {"PDF:GTS_PDFXConformance", "PDF:GTS_PDFXVersion",
                                                "PDF:Trapped", "XMP-pdfxid:GTS_PDFXVersion"};
  const std::vector<std::string> kPdfaClaims = {"XMP-pdfaid:Conformance", "XMP-pdfaid:Corr",
                                                "XMP-pdfaid:Part"};
  const std::string kSources[] = {PdfxFile(), PdfaFile()};
  const struct {
    const char* name;
    size_t source;  // in kSources
    bool all;
    std::vector<std::string> claims;
    std::vector<std::string> information;  // after --all: the information tags left
  } kCases[] = {
      {"x-plain.pdf", 0, false, kPdfxClaims, {}},
      {"x-all.pdf", 0, true, kPdfxClaims,
       {"PDF:GTS_PDFXConformance", "PDF:GTS_PDFXVersion", "PDF:Trapped"}},
      {"a-plain.pdf", 1, false, kPdfaClaims, {}},
      {"a-all.pdf", 1, true, kPdfaClaims, {}},
  };
  // The sources first, then the written files, all read by one exiftool run.
  std::vector<std::string> paths = {dir_.Write("x.pdf", kSources[0]).string(),
                                    dir_.Write("a.pdf", kSources[1]).string()};
  std::vector<testing::ToolResult> runs(std::size(kCases));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    paths.push_back(Removed(kCases[i].name, kSources[kCases[i].source], kCases[i].all, &runs[i]));
  }
  const std::vector<Tags> read = TagsOf(paths);
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const auto& c = kCases[i];
    const testing::ToolResult& run = runs[i];
    const std::string& path = paths[i + std::size(kSources)];
    ASSERT_EQ(run.exit_code, 0) << c.name << ": " << run.err;
    const Tags& source = read[c.source];
    const Tags& tags = read[i + std::size(kSources)];
    for (const std::string& claim : c.claims) {
      ASSERT_TRUE(source.count(claim)) << c.name << ": the source has no " << claim;
      EXPECT_EQ(tags.count(claim) ? tags.at(claim) : "(none)", source.at(claim))
          << c.name << ": " << claim;
    }
    EXPECT_EQ(tags.count("XMP-dc:Rights"), 0u) << c.name;
    EXPECT_EQ(RunTool({"qpdf", "--check", path}).exit_code, testing::kQpdfOk) << c.name;
    if (!c.all) continue;
    EXPECT_EQ(InformationTags(tags), c.information) << c.name;
    EXPECT_EQ(Trailer(path).find("/Info") != std::string::npos, !c.information.empty())
        << c.name << ": " << Trailer(path);
    for (const auto& [tag, value] : tags) {
      const bool claim = tag.starts_with("XMP-pdfaid:") || tag.starts_with("XMP-pdfxid:");
      EXPECT_TRUE(!tag.starts_with("XMP") || claim) << c.name << ": " << tag << " = " << value;
    }
    EXPECT_EQ(run.err.find("use --all"), std::string::npos) << c.name << ": " << run.err;
  }
}

// After a plain remove of a PDF/A file, the packet repeats each information entry that
// has an XMP equivalent, the new /ModDate as the modify and the metadata date, and the
// /ID stays. A file that claims no PDF/A gets no such copy.
TEST_F(CliConformanceClaimsTest, PdfaPacketAgreesWithTheInformation) {
  const std::pair<const char*, const char*> kEquivalents[] = {
      {"PDF:Title", "XMP-dc:Title"},
      {"PDF:Author", "XMP-dc:Creator"},
      {"PDF:Subject", "XMP-dc:Description"},
      {"PDF:Keywords", "XMP-pdf:Keywords"},
      {"PDF:Creator", "XMP-xmp:CreatorTool"},
      {"PDF:Producer", "XMP-pdf:Producer"},
      {"PDF:CreateDate", "XMP-xmp:CreateDate"},
      {"PDF:ModifyDate", "XMP-xmp:ModifyDate"},
      {"PDF:ModifyDate", "XMP-xmp:MetadataDate"},
  };
  const struct {
    const char* name;
    std::string bytes;
    bool pdfa;
  } kCases[] = {{"a.pdf", PdfaFile(), true}, {"x.pdf", PdfxFile(), false}};
  std::vector<std::string> paths;
  std::vector<testing::ToolResult> runs(std::size(kCases));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    paths.push_back(Removed(kCases[i].name, kCases[i].bytes, false, &runs[i]));
  }
  const std::vector<Tags> read = TagsOf(paths);
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const auto& c = kCases[i];
    const std::string& path = paths[i];
    ASSERT_EQ(runs[i].exit_code, 0) << c.name << ": " << runs[i].err;
    const Tags& tags = read[i];
    for (const auto& [information, xmp] : kEquivalents) {
      if (!c.pdfa) {
        EXPECT_EQ(tags.count(xmp), 0u) << c.name << ": " << xmp;
        continue;
      }
      ASSERT_TRUE(tags.count(information)) << c.name << ": " << information;
      EXPECT_EQ(tags.count(xmp) ? tags.at(xmp) : "(none)", tags.at(information))
          << c.name << ": " << xmp;
    }
    EXPECT_NE(tags.count("PDF:ModifyDate") ? tags.at("PDF:ModifyDate") : "", "2024:01:02 03:04:05Z")
        << c.name << ": /ModDate is stamped";
    EXPECT_NE(Trailer(path).find("/ID [ <00112233445566778899aabbccddeeff>"), std::string::npos)
        << c.name << ": " << Trailer(path);
  }
}

}  // namespace
}  // namespace ostrinel
