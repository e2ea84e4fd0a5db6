#include "CleanXmpText.h"

#include <gtest/gtest.h>

#include <string>

#include "XmlDocument.h"

namespace ostrinel {
namespace {

std::string Utf16(std::u16string_view text, bool big_endian) {
  std::string bytes;
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

struct Case {
  std::string text;
  std::string cleaned;
};

TEST(RemoveLineBreaksTest, KeepsMarkupSeparatedAndDropsBreaksElsewhere) {
  const Case cases[] = {
      // character data loses its breaks
      {"<a>x\r\ny\tz</a>", "<a>xyz</a>"},
      // a break that alone separates two attributes becomes a blank
      {"<d rdf:about=\"\"\n\txmlns:x=\"u\"/>", "<d rdf:about=\"\" xmlns:x=\"u\"/>"},
      // so does one after the element name; a CR LF TAB run gives one blank
      {"<rdf:Description\r\n\trdf:about=''>", "<rdf:Description rdf:about=''>"},
      // a break next to a blank goes without a blank of its own
      {"<a \n b='1'\n/>", "<a  b='1' />"},
      {"<a\n b='1' \nc='2'>", "<a b='1' c='2'>"},
      // a break inside an attribute value is removed
      {"<a b='x\ny'>t</a>", "<a b='xy'>t</a>"},
      // a ">" inside a value does not end the tag
      {"<a b='>'\nc=\"2\">\n</a>", "<a b='>' c=\"2\"></a>"},
      // an apostrophe in a comment opens no value
      {"<!-- don't\n-->\n<a\nb='1'/>", "<!-- don't --><a b='1'/>"},
      // character data in a CDATA section loses its breaks, the tag after keeps its blank
      {"<![CDATA[a\nb]]>\n<c\nd='1'/>", "<![CDATA[ab]]><c d='1'/>"},
      // a processing instruction keeps its pseudo-attributes apart
      {"<?xpacket begin=''\nid='W'?>\n<a/>", "<?xpacket begin='' id='W'?><a/>"},
      // any other byte stays
      {std::string("\x00\xFF<a>\x01 b</a>", 10), std::string("\x00\xFF<a>\x01 b</a>", 10)},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(RemoveLineBreaks(cases[i].text), cases[i].cleaned) << "case " << i;
  }
}

TEST(CleanXmpTextTest, ConvertsWideFormsFirstAndTrims) {
  const Case cases[] = {
      // blanks and controls around the packet are trimmed
      {" \r\n\t<a\nb='1'/>\n \x01", "<a b='1'/>"},
      // UTF-16LE with a byte-order mark: its two-byte line ends go as well
      {"\xFF\xFE" + Utf16(u"<a\nb='\u00E9'/>\r\n", false), "<a b='\xC3\xA9'/>"},
      // UTF-16BE without a mark
      {Utf16(u"<a\tb='1'/>", true), "<a b='1'/>"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(CleanXmpText(cases[i].text), cases[i].cleaned) << "case " << i;
  }
}

// A packet laid out as producers write it, one attribute per line, stays well-formed.
TEST(CleanXmpTextTest, IndentedAttributesStayWellFormed) {
  const std::string packet =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\r\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\r\n"
      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\r\n"
      "  <rdf:Description rdf:about=\"\"\r\n"
      "\txmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"\r\n"
      "\tpdf:Producer=\"P\"/>\r\n"
      " </rdf:RDF>\r\n"
      "</x:xmpmeta>";
  const std::string cleaned = CleanXmpText(packet);
  const std::string body = cleaned.substr(cleaned.find("?>") + 2);
  XmlParseError error;
  EXPECT_NE(XmlDocument::Parse(body, XmlEncoding::kUtf8, &error), nullptr) << error.Message();
  EXPECT_EQ(cleaned.find_first_of("\r\n\t"), std::string::npos);
}

}  // namespace
}  // namespace ostrinel
