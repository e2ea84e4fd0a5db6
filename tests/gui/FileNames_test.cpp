#include "FileNames.h"

#include <gtest/gtest.h>

#include <QDir>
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

}  // namespace
}  // namespace ostrinel
