#include "XmpSummaryReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "SummaryItems.h"
#include "XmpPacketEncoding.h"
#include "support/ScopedTimeZone.h"

namespace ostrinel {
namespace {

class RecordingView : public SummaryView {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void SummaryRowChanged(int row) override { changed_rows.push_back(row); }

  std::vector<std::string> messages;
  std::vector<int> changed_rows;
};

// A row the reader did not touch keeps this value.
const char kUntouched[] = "?";

const char kNamespaces[] =
    " xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xap='http://ns.adobe.com/xap/1.0/'"
    " xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmlns:dc='http://purl.org/dc/elements/1.1/'"
    " xmlns:pdfx='http://ns.adobe.com/pdfx/1.3/'";

// A description with the usual namespaces, the given attributes and content.
std::string Description(const std::string& attributes, const std::string& content = "") {
  return "<rdf:Description rdf:about=''" + std::string(kNamespaces) + " " + attributes + ">" +
         content + "</rdf:Description>";
}

const char kRdfOpen[] = "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>";

// A packet as PDF producers write it, with its line ends already taken out.
std::string Packet(const std::string& descriptions) {
  return "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>"
         "<x:xmpmeta xmlns:x='adobe:ns:meta/'> " +
         std::string(kRdfOpen) + descriptions +
         "</rdf:RDF> </x:xmpmeta>                    <?xpacket end='w'?>";
}

std::string Alt(const std::string& first, const std::string& second) {
  return "<rdf:Alt> <rdf:li xml:lang='x-default'>" + first + "</rdf:li> <rdf:li xml:lang='de'>" +
         second + "</rdf:li> </rdf:Alt>";
}

std::string Seq(const std::string& first, const std::string& second) {
  return "<rdf:Seq><rdf:li>" + first + "</rdf:li><rdf:li>" + second + "</rdf:li></rdf:Seq>";
}

// Every property, once as attributes and once as elements; both read the same.
const std::string kAllAsAttributes = Description(
    "pdf:Producer='Prod' pdf:Keywords='a, b' pdf:CreationDate='2010-05-03T10:20:30Z'"
    " pdf:ModDate='2010-05-04T10:20:30+02:00' pdf:Copyright='(c) me'"
    " xap:ModifyDate='2010-05-05' xap:CreatorTool='Tool' xap:CreateDate='2010'"
    " xap:MetadataDate='2010-05-06T01:02Z' pdfx:Copyright='(c) you'");
const std::string kAllAsElements = Description(
    "",
    "<pdf:Producer>Prod</pdf:Producer><pdf:Keywords>a, b</pdf:Keywords>"
    "<pdf:CreationDate>2010-05-03T10:20:30Z</pdf:CreationDate>"
    "<pdf:ModDate>2010-05-04T10:20:30+02:00</pdf:ModDate><pdf:Copyright>(c) me</pdf:Copyright>"
    "<xap:ModifyDate>2010-05-05</xap:ModifyDate><xap:CreatorTool>Tool</xap:CreatorTool>"
    "<xap:CreateDate>2010</xap:CreateDate><xap:MetadataDate>2010-05-06T01:02Z</xap:MetadataDate>"
    "<dc:description>" +
        Alt("Desc", "Beschreibung") +
        "</dc:description>"
        "<dc:title>" +
        Alt("Title", "Titel") +
        "</dc:title>"
        "<dc:creator>" +
        Seq("Ann", "Bob") +
        "</dc:creator>"
        "<pdfx:Copyright>(c) you</pdfx:Copyright>");
const std::map<int, std::string> kAllValues = {{0, "Prod"},
                                               {1, "a, b"},
                                               {2, "2010-05-03 10:20:30"},
                                               {3, "2010-05-04 08:20:30"},
                                               {4, "(c) me"},
                                               {5, "2010-05-05"},
                                               {6, "Tool"},
                                               {7, "2010"},
                                               {8, "2010-05-06 01:02:00"},
                                               {12, "(c) you"}};

std::map<int, std::string> With(std::map<int, std::string> values,
                                const std::map<int, std::string>& more) {
  for (const auto& [row, value] : more) values[row] = value;
  return values;
}

struct Case {
  std::string packet;
  std::map<int, std::string> values;  // rows not named keep kUntouched
  std::vector<std::string> messages = {};
};

class XmpSummaryReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    summary_.Reset();
    for (SummaryRow& row : summary_.rows) row.ItemValue = std::string(kUntouched);
  }

  void CheckCases(const Case* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      SetUp();
      view_.messages.clear();
      std::string error;
      EXPECT_TRUE(reader_.FillSummary(cases[i].packet, &error)) << "case " << i << ": " << error;
      for (int row = 0; row < kSummaryItemCount; ++row) {
        const auto found = cases[i].values.find(row);
        const std::string expected = found != cases[i].values.end() ? found->second : kUntouched;
        EXPECT_EQ(summary_.rows[row].ItemValue, expected) << "case " << i << ", row " << row;
      }
      EXPECT_EQ(view_.messages, cases[i].messages) << "case " << i;
    }
  }

  // Dates show in UTC, for the whole test and its repeated SetUp() calls.
  const testing::ScopedTimeZone zone_{"UTC0"};
  Summary summary_;
  RecordingView view_;
  XmpSummaryReader reader_{summary_, view_};
};

TEST_F(XmpSummaryReaderTest, ReadsPropertiesInEveryForm) {
  const Case cases[] = {
      // attribute form
      {Packet(kAllAsAttributes), kAllValues},
      // element form gives the same rows, plus the first entries of rdf:Alt and rdf:Seq
      {Packet(kAllAsElements), With(kAllValues, {{9, "Desc"}, {10, "Title"}, {11, "Ann"}})},
      // the modern prefix xmp: fills the rows labelled xap:
      {Packet(Description("xmp:CreatorTool='T1'", "<xmp:ModifyDate>2011</xmp:ModifyDate>")),
       {{5, "2011"}, {6, "T1"}}},
      // any prefix bound to a property's namespace; a known prefix on another one is no match
      {Packet(Description("xmlns:p='http://ns.adobe.com/pdf/1.3/' p:Producer='P'",
                          "<dc:creator xmlns:dc='urn:other'>X</dc:creator>")),
       {{0, "P"}}},
      // an empty attribute sets its row; an empty or blank element leaves its row
      {Packet(Description("pdf:Keywords='' xap:CreateDate=''",
                          "<pdf:Producer></pdf:Producer><xap:ModifyDate>   </xap:ModifyDate>")),
       {{1, ""}, {7, ""}}},
      // in one description the element beats the attribute; a later description wins
      {Packet(Description("pdf:Producer='attr' xap:CreatorTool='first'",
                          "<pdf:Producer>element</pdf:Producer>") +
              Description("xap:CreatorTool='second'")),
       {{0, "element"}, {6, "second"}}},
      // text is given as text: references resolved, character data unwrapped
      {Packet(Description("",
                          "<pdf:Producer>A &amp; B &lt;C&gt;</pdf:Producer>"
                          "<pdf:Keywords><![CDATA[x<y]]></pdf:Keywords>"
                          "<dc:title>" +
                              Alt("T &amp; U", "") + "</dc:title>")),
       {{0, "A & B <C>"}, {1, "x<y"}, {10, "T & U"}}},
      // an empty array sets its row empty; a structured first item has no one text
      {Packet(Description("",
                          "<dc:title><rdf:Alt/></dc:title><dc:creator><rdf:Seq>"
                          "<rdf:li rdf:parseType='Resource'><rdf:value>Ann</rdf:value>"
                          "<pdf:Role>editor</pdf:Role></rdf:li></rdf:Seq></dc:creator>")),
       {{10, ""}}},
  };
  CheckCases(cases, std::size(cases));
}

TEST_F(XmpSummaryReaderTest, FindsTheRdfElementAtTheTopOnly) {
  const std::string description = Description("pdf:Producer='P'");
  const Case cases[] = {
      // rdf:RDF as the document element
      {kRdfOpen + description + "</rdf:RDF>", {{0, "P"}}},
      // rdf:RDF two levels below the document element fills nothing
      {"<a><b>" + std::string(kRdfOpen) + description + "</rdf:RDF></b></a>", {}},
      // two rdf:RDF children are both read, in order
      {"<a>" + std::string(kRdfOpen) + description + "</rdf:RDF>" + kRdfOpen +
           Description("pdf:Producer='Q' pdf:Keywords='K'") + "</rdf:RDF></a>",
       {{0, "Q"}, {1, "K"}}},
      // an XML declaration before the xpacket header, and a packet without a header
      {"<?xml version='1.0' encoding='UTF-8'?> <!-- made by hand --> " + Packet(description),
       {{0, "P"}}},
      {kRdfOpen + description + "</rdf:RDF><?xpacket end='r'?>", {{0, "P"}}},
  };
  CheckCases(cases, std::size(cases));
}

TEST_F(XmpSummaryReaderTest, ShowsDatesThatDoNotReadAndKeepsThemAsWritten) {
  const Case cases[] = {
      // a PDF date as attribute and a free text as element: each shown, each kept
      {Packet(
           Description("xap:CreateDate='D:20100503'", "<xap:ModifyDate>last May</xap:ModifyDate>")),
       {{5, "last May"}, {7, "D:20100503"}},
       {"D:20100503", "last May"}},
      // a blank attribute is no date either
      {Packet(Description("pdf:ModDate=' '")), {{3, " "}}, {" "}},
      // a date without a time reads without complaint
      {Packet(Description("xap:CreateDate='2010-05-03'")), {{7, "2010-05-03"}}},
      // non-date rows take anything
      {Packet(Description("pdf:Producer='D:2010'")), {{0, "D:2010"}}},
  };
  CheckCases(cases, std::size(cases));
}

TEST_F(XmpSummaryReaderTest, ReadsUtf8AndFallsBackToLatin1) {
  const Case cases[] = {
      // UTF-8, as XMP is written
      {Packet(Description("pdf:Producer='caf\xC3\xA9'")), {{0, "caf\xC3\xA9"}}},
      // not valid UTF-8: read as ISO-8859-1, given as UTF-8
      {Packet(Description("pdf:Producer='caf\xE9'")), {{0, "caf\xC3\xA9"}}},
      // UTF-16 converted before reading, as the workflow does
      {XmpPacketToUtf8(std::string("\xFF\xFE", 2) +
                       [] {
                         std::string wide;
                         for (char c : Packet(Description("pdf:Producer='w'"))) wide += {c, '\0'};
                         return wide;
                       }()),
       {{0, "w"}}},
  };
  CheckCases(cases, std::size(cases));
}

TEST_F(XmpSummaryReaderTest, RefusesWhatIsNotWellFormedAndTouchesNoRow) {
  struct Refusal {
    std::string packet;
    const char* message_part;
  };
  const Refusal cases[] = {
      // a description left open, and a mismatched end tag
      {Packet(Description("pdf:Producer='P'") + "<rdf:Description>"),
       "Opening and ending tag mismatch: Description"},
      {"<a><b></a>", "line 1, column 11: Opening and ending tag mismatch"},
      // a document type declaration, the way to external entities
      {"<?xpacket begin=''?><!DOCTYPE x:xmpmeta [<!ENTITY e SYSTEM 'file:///etc/hostname'>]>"
       "<x:xmpmeta xmlns:x='adobe:ns:meta/'>" +
           std::string(kRdfOpen) + Description("", "<pdf:Producer>&e;</pdf:Producer>") +
           "</rdf:RDF></x:xmpmeta>",
       "document type declaration not allowed"},
      // nothing left once the header is skipped
      {"<?xpacket begin=''?>", "Document is empty"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::string error;
    EXPECT_FALSE(reader_.FillSummary(cases[i].packet, &error)) << "case " << i;
    EXPECT_NE(error.find(cases[i].message_part), std::string::npos)
        << "case " << i << ": " << error;
  }
  for (const SummaryRow& row : summary_.rows) EXPECT_EQ(row.ItemValue, kUntouched);
  EXPECT_TRUE(view_.changed_rows.empty());
}

TEST_F(XmpSummaryReaderTest, SetsOnlyRowsTheSummaryHas) {
  reader_.SetSummaryValue(12, "last");
  reader_.SetSummaryValue(13, "beyond");
  reader_.SetSummaryValue(-1, "before");
  EXPECT_EQ(summary_.rows[12].ItemValue, "last");
  EXPECT_EQ(view_.changed_rows, std::vector<int>{12});
  summary_.rows.clear();
  reader_.SetSummaryValue(0, "none");
  EXPECT_EQ(view_.changed_rows, std::vector<int>{12});
}

}  // namespace
}  // namespace ostrinel
