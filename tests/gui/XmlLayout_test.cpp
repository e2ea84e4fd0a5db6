#include "XmlLayout.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <iterator>
#include <vector>

#include "QtPrinters.h"
#include "XmlView.h"

namespace ostrinel {
namespace {

// Each line as its depth in spaces and its text.
std::vector<QString> Outline(const std::vector<XmlLine>& lines) {
  std::vector<QString> outline;
  for (const XmlLine& line : lines) {
    outline.push_back(QString(line.depth, QLatin1Char(' ')) + line.PlainText());
  }
  return outline;
}

TEST(XmlLayoutTest, LaysOutLikeABrowser) {
  const struct {
    const char* xml;
    std::vector<QString> lines;
  } cases[] = {
      // namespace declarations first, then attributes; text-only and empty elements on
      // one line; blank text dropped
      {"<a xmlns:p='urn:p' p:x='1'>\n  <b>t &amp; u</b>\n  <c/><d></d>\n</a>",
       {"<a xmlns:p=\"urn:p\" p:x=\"1\">", " <b>t & u</b>", " <c/>", " <d/>", "</a>"}},
      // mixed content: text and children on lines of their own
      {"<a>one<b/>two</a>", {"<a>", " one", " <b/>", " two", "</a>"}},
      // a character reference and a CDATA section stay one text
      {"<a>x&#65;<![CDATA[<y>]]></a>", {"<a>xA<y></a>"}},
      // comments and processing instructions
      {"<?xpacket begin='' id='W5M'?><a><!-- c --></a><?xpacket end='w'?>",
       {"<?xpacket begin='' id='W5M'?>", "<a>", " <!-- c -->", "</a>", "<?xpacket end='w'?>"}},
      // laid out up to the fault, then why
      {"<a><b>x</b><c></a>",
       {"<a>", " <b>x</b>", " <c>",
        "This XML file could not be read: Opening and ending tag mismatch. (line 1, column "
        "18)"}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Outline(LayOutXml(cases[i].xml)), cases[i].lines) << "case " << i;
  }
}

// A document may name a file of this machine as an entity; its text must never be shown.
TEST(XmlLayoutTest, NeverLoadsExternalEntities) {
  QTemporaryDir dir;
  QFile secret(dir.filePath("secret.txt"));
  ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
  secret.write("SECRET");
  secret.close();
  const QByteArray xml = "<!DOCTYPE a [<!ENTITY s SYSTEM \"" +
                         QUrl::fromLocalFile(secret.fileName()).toEncoded() + "\">]><a>&s;</a>";
  for (const QString& line : Outline(LayOutXml(xml))) {
    EXPECT_FALSE(line.contains("SECRET")) << line.toStdString();
  }
}

// The view's text without the fold links.
QString ShownText(const XmlView& view) {
  return view.toPlainText().remove(QStringLiteral("\u25BE ")).remove(QStringLiteral("\u25B8 "));
}

TEST(XmlLayoutTest, FoldedElementsShowTheirTagsOnly) {
  QTemporaryDir dir;
  QFile file(dir.filePath("tempmeta.xml"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<a><b><c>x</c><d/></b><e/></a>");
  file.close();
  XmlView view;
  view.ShowFile(file.fileName());
  const QString unfolded = "<a>\n<b>\n<c>x</c>\n<d/>\n</b>\n<e/>\n</a>";
  const struct {
    int line;  // toggled
    QString shown;
  } steps[] = {
      {1, "<a>\n<b>…</b>\n<e/>\n</a>"},
      {2, "<a>\n<b>…</b>\n<e/>\n</a>"},  // c has no children: nothing folds
      {0, "<a>…</a>"},
      {0, "<a>\n<b>…</b>\n<e/>\n</a>"},  // b stays folded inside a
      {1, unfolded},
  };
  EXPECT_EQ(ShownText(view), unfolded);
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    view.ToggleFold(steps[i].line);
    EXPECT_EQ(ShownText(view), steps[i].shown) << "step " << i;
  }
}

}  // namespace
}  // namespace ostrinel
