#include "XmlDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrinel {
namespace {

std::unique_ptr<XmlDocument> ParseUtf8(const std::string& text, XmlParseError* error = nullptr) {
  return XmlDocument::Parse(text, XmlEncoding::kUtf8, error);
}

TEST(XmlDocumentTest, RefusesWhatIsNotWellFormedAndNamesWhere) {
  struct Case {
    const char* text;
    int line;
    int column;
    const char* reason_part;
  };
  const Case cases[] = {
      // a mismatched end tag on the second line
      {"<a>\n<b></a>", 2, 8, "mismatch"},
      // nothing at all
      {"", 0, 0, "empty"},
      // a document type declaration, even one without an internal subset
      {"<!DOCTYPE a><a/>", 1, 0, "document type declaration"},
      // the external-entity door: refused before the entity is declared or read
      {"<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>", 1, 0,
       "document type declaration"},
      // an entity that no DTD declares is not substituted from anywhere
      {"<a>&x;</a>", 1, 0, "Entity 'x' not defined"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    XmlParseError error;
    EXPECT_EQ(ParseUtf8(c.text, &error), nullptr) << "case " << i;
    if (c.line != 0) {
      EXPECT_EQ(error.line, c.line) << "case " << i;
    }
    if (c.column != 0) {
      EXPECT_EQ(error.column, c.column) << "case " << i;
    }
    EXPECT_NE(error.reason.find(c.reason_part), std::string::npos)
        << "case " << i << ": " << error.Message();
    EXPECT_EQ(error.Message().rfind("line ", 0), 0u) << "case " << i;
  }
}

TEST(XmlDocumentTest, ReadsBytesInTheGivenEncoding) {
  const std::string text = "<a>caf\xC3\xA9</a>";
  EXPECT_EQ(ParseUtf8(text)->DocumentElement().Text(), "caf\xC3\xA9");
  auto latin1 = XmlDocument::Parse(text, XmlEncoding::kLatin1, nullptr);
  EXPECT_EQ(latin1->DocumentElement().Text(), "caf\xC3\x83\xC2\xA9");
  // the declaration's own encoding does not override the caller's
  auto declared = XmlDocument::Parse("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\xE9</a>",
                                     XmlEncoding::kLatin1, nullptr);
  ASSERT_NE(declared, nullptr);
  EXPECT_EQ(declared->DocumentElement().Text(), "\xC3\xA9");
}

TEST(XmlDocumentTest, ExposesNamesNamespacesAttributesAndText) {
  auto doc = ParseUtf8(
      "<p:root xmlns:p='urn:p' xmlns:q='urn:q' q:attr='v &amp; w' plain='x'>"
      "  <q:child>  </q:child>  <child2 xml:space='preserve'> </child2>"
      "  <c>a &lt; b<![CDATA[<c>]]></c></p:root>");
  ASSERT_NE(doc, nullptr);
  const XmlNode root = doc->DocumentElement();
  EXPECT_EQ(root.QualifiedName(), "p:root");
  EXPECT_EQ(root.LocalName(), "root");
  EXPECT_EQ(root.NamespaceUri(), "urn:p");
  EXPECT_EQ(root.Attribute("urn:q", "attr"), "v & w");
  EXPECT_EQ(root.Attribute("", "plain"), "x");
  EXPECT_EQ(root.Attribute("urn:p", "attr"), std::nullopt);

  // white space between elements and in q:child is dropped, xml:space="preserve" keeps it
  const auto children = root.Children();
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[0].QualifiedName(), "q:child");
  EXPECT_FALSE(children[0].HasChildren());
  EXPECT_EQ(children[1].Text(), " ");
  EXPECT_EQ(children[1].NamespaceUri(), "");

  const auto parts = children[2].Children();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_TRUE(parts[0].IsText());
  EXPECT_TRUE(parts[1].IsText());
  EXPECT_EQ(parts[0].Text(), "a < b");
  EXPECT_EQ(parts[0].Xml(), "a &lt; b");
  EXPECT_EQ(parts[1].Text(), "<c>");
  EXPECT_EQ(children[2].Text(), "a < b<c>");
  EXPECT_EQ(children[0].Xml(), "<q:child/>");
}

}  // namespace
}  // namespace ostrinel
