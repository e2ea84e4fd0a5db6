#include "FileNames.h"

#include <gtest/gtest.h>

#include <QCommandLineParser>
#include <QDir>
#include <QMimeData>
#include <filesystem>
#include <iterator>

#include "MetadataWorkflow.h"
#include "QtPrinters.h"

namespace ostrinel {
namespace {

TEST(FileNamesTest, QtNameFilterKeepsDescriptionsAndPatterns) {
  const struct {
    std::string_view filter;
    QString qt;
  } cases[] = {
      {kOpenDialogFilter, "PDF Files(*.pdf)"},  // the pattern is in the description already
      {"Text|*.txt", "Text (*.txt)"},
      {"PDF|*.pdf;*.PDF|All|*", "PDF (*.pdf *.PDF);;All (*)"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(QtNameFilter(cases[i].filter), cases[i].qt) << "case " << i;
  }
}

TEST(FileNamesTest, DroppedAndCommandLineNamesAreLocalAndAbsolute) {
  EXPECT_EQ(DroppedFileNames({QUrl::fromLocalFile("/t/b é.pdf"), QUrl("https://x.org/c.pdf"),
                              QUrl::fromLocalFile("/t/a.pdf")}),
            (std::vector<std::string>{"/t/b \xC3\xA9.pdf", "/t/a.pdf"}));
  EXPECT_EQ(
      CommandLineFileNames({"rel.pdf", "/abs.pdf"}),
      (std::vector<std::string>{ToFileName(QDir::current().filePath("rel.pdf")), "/abs.pdf"}));
}

// A file manager drops a name that is not UTF-8 percent-encoded byte by byte; the
// name taken is those bytes, not the look-alike with U+FFFD in their place.
TEST(FileNamesTest, DroppedNamesKeepTheirBytes) {
  QMimeData drop;
  drop.setData("text/uri-list",
               "file:///t/caf%E9.pdf\r\nfile:///t/a%FF%0A.pdf\r\nfile:///t/%FE%FF.pdf\r\n"
               "file:///t/b%20%C3%A9.pdf\r\n");
  EXPECT_EQ(DroppedFileNames(drop.urls()),
            (std::vector<std::string>{"/t/caf\xE9.pdf", "/t/a\xFF\n.pdf", "/t/\xFE\xFF.pdf",
                                      "/t/b \xC3\xA9.pdf"}));
}

// Arguments reach the files to open through Qt's parser with every byte.
TEST(FileNamesTest, CommandLineNamesKeepTheirBytes) {
  const std::string rows[] = {
      "",
      "plain.pdf",
      "caf\xC3\xA9.pdf",
      "caf\xE9.pdf",
      "a\xFF.pdf",
      "\xE2\x82",
      "\xED\xA0\x80",
      "\xED\xB3\xA9",  // the UTF-8 of a lone surrogate is bytes, not the surrogate
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(ArgumentBytes(ArgumentText(rows[i])), rows[i]) << "row " << i;
  }
  QCommandLineParser parser;
  parser.addOption(QCommandLineOption("screenshot", QString(), "folder"));
  ASSERT_TRUE(parser.parse({ArgumentText("ostrinel-gui"), "--screenshot", ArgumentText("x\xE9"),
                            ArgumentText("/t/caf\xE9.pdf"), ArgumentText("rel\xFF.pdf")}));
  EXPECT_EQ(ArgumentBytes(parser.value("screenshot")), "x\xE9");
  EXPECT_EQ(CommandLineFileNames(parser.positionalArguments()),
            (std::vector<std::string>{"/t/caf\xE9.pdf",
                                      (std::filesystem::current_path() / "rel\xFF.pdf").string()}));
}

}  // namespace
}  // namespace ostrinel
