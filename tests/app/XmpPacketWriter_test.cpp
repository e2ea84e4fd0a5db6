#include "XmpPacketWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "XmlDocument.h"
#include "XmpPacketBody.h"

namespace ostrinel {
namespace {

constexpr char kDc[] = "http://purl.org/dc/elements/1.1/";
constexpr char kPdf[] = "http://ns.adobe.com/pdf/1.3/";

// The text of the first element named local in namespace uri below node; the value of
// its attribute when an element carries it so.
std::string Value(const XmlNode& node, const std::string& uri, const std::string& local) {
  if (auto attribute = node.Attribute(uri, local)) return *attribute;
  if (node.NamespaceUri() == uri && node.LocalName() == local) return node.Text();
  for (const XmlNode& child : node.Children()) {
    if (!child.IsElement()) continue;
    const std::string found = Value(child, uri, local);
    if (!found.empty()) return found;
  }
  return std::string();
}

// Whatever text a value holds, the packet is well-formed XML and gives the value back:
// markup characters escaped, a carriage return kept, characters XML cannot hold left out.
TEST(XmpPacketWriterTest, ValuesReadBack) {
  using Form = XmpProperty::Form;
  const struct {
    Form form;
    std::string value;
    std::string read;
  } kCases[] = {
      {Form::kText, "a & <b> \"c\" 'd'", "a & <b> \"c\" 'd'"},
      {Form::kLangAlt, "a & <b>]]>", "a & <b>]]>"},
      {Form::kSeq, "line\r\nnext\ttab", "line\r\nnext\ttab"},
      {Form::kText, "line\r\nnext", "line\r\nnext"},
      {Form::kText, std::string("x\x01y\x1Fz\0w", 8), "xyzw"},
      {Form::kLangAlt, "a\xEF\xBF\xBF" "b\xEF\xBF\xBE" "c\xEF\xBF\xBD", "abc\xEF\xBF\xBD"},
      {Form::kSeq, "Zo\xC3\xAB \xCE\xA9", "Zo\xC3\xAB \xCE\xA9"},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const std::string packet = WriteXmpPacket(
        {{kPdf, "pdf", "Producer", "P", Form::kText}, {kDc, "dc", "title", kCases[i].value,
                                                       kCases[i].form}});
    ASSERT_TRUE(packet.starts_with("<?xpacket begin=\"\xEF\xBB\xBF\"")) << packet;
    ASSERT_TRUE(packet.ends_with("<?xpacket end=\"w\"?>")) << packet;
    XmlParseError error;
    const std::unique_ptr<XmlDocument> document =
        XmlDocument::Parse(PacketBody(packet), XmlEncoding::kUtf8, &error);
    ASSERT_NE(document, nullptr) << "row " << i << ": " << error.Message() << "\n" << packet;
    EXPECT_EQ(Value(document->DocumentElement(), kDc, "title"), kCases[i].read) << "row " << i;
    EXPECT_EQ(Value(document->DocumentElement(), kPdf, "Producer"), "P") << "row " << i;
  }
  EXPECT_EQ(WriteXmpPacket({}), "");
}

}  // namespace
}  // namespace ostrinel
