// The window over the real engine, judged by outside tools: after a remove the pages
// show the file as it now is on disk (exiftool, qpdf), and a signed file is written only
// when the user agrees to break its signature (pdfsig signs it for the test).
#include "TfmMain.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineFactory.h"
#include "MessageBox.h"
#include "helpers/OnePagePdf.h"
#include "helpers/TinyPdf.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/SignedPdf.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::RunTool;
using testing::ToolResult;

const char kAuthor[] = "Bob Writer";

// A page with an XMP packet in the catalog and an author in the information dictionary.
std::string AuthoredPdf() {
  test::TinyPdf pdf;
  test::AddOnePage(pdf, "/Metadata 4 0 R");
  pdf.Stream(4, "/Type /Metadata /Subtype /XML",
             "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
             "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
             "rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"><pdf:Producer>Maker 9"
             "</pdf:Producer></rdf:Description></rdf:RDF></x:xmpmeta>");
  pdf.Object(5, std::string("<< /Author (") + kAuthor + ") >>");
  return pdf.Finish(pdf.Table("/Root 1 0 R /Info 5 0 R"));
}

class TfmMainOnDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"exiftool", "qpdf"}) {
      if (!testing::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    window_ = std::make_unique<TfmMain>(MakeEngine(), (dir_ / "cache").string());
    window_->show();
    remove_all_ = Find<QCheckBox>("cbRemoveAll").isChecked();
    MessageBox::ResetAnswers();
  }
  void TearDown() override {
    if (window_ != nullptr) Find<QCheckBox>("cbRemoveAll").setChecked(remove_all_);
    window_.reset();
    MessageBox::ResetAnswers();
  }

  template <class Widget>
  Widget& Find(const char* name) {
    auto* found = window_->findChild<Widget*>(QString::fromLatin1(name));
    if (found == nullptr) throw std::runtime_error(std::string("no widget ") + name);
    return *found;
  }

  // The author the Document Information page shows; empty when none.
  std::string ShownAuthor() {
    const QAbstractItemModel& info = *Find<QTableView>("VTInfo").model();
    for (int row = 0; row < info.rowCount(); ++row) {
      if (info.index(row, 0).data().toString() == "Author") {
        return info.index(row, 1).data().toString().toStdString();
      }
    }
    return {};
  }
  bool ShowsKind(const char* kind) {
    const QTableWidget& found = Find<QTableWidget>("VTFound");
    for (int row = 0; row < found.rowCount(); ++row) {
      if (found.item(row, 0)->toolTip() == kind) return true;
    }
    return false;
  }

  void Remove(bool all) {
    Find<QCheckBox>("cbRemoveAll").setChecked(all);
    QTest::mouseClick(&Find<QPushButton>("btnSaveChecked"), Qt::LeftButton);
  }

  testing::TempDir dir_;
  std::unique_ptr<TfmMain> window_;
  bool remove_all_ = false;
};

// A plain remove keeps the author, a remove of everything takes it: either way the
// pages, read again, agree with what exiftool finds in the file.
TEST_F(TfmMainOnDiskTest, PagesShowTheFileAsItIsAfterTheRemove) {
  const struct {
    bool all;
    std::string author;
  } cases[] = {{false, kAuthor}, {true, ""}};
  for (const auto& c : cases) {
    const std::string path = dir_.Write(c.all ? "all.pdf" : "plain.pdf", AuthoredPdf()).string();
    window_->OpenDroppedFiles({path});
    ASSERT_EQ(ShownAuthor(), kAuthor);
    ASSERT_TRUE(ShowsKind("xmp"));
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    Remove(c.all);
    EXPECT_EQ(ShownAuthor(), c.author) << "all=" << c.all;
    EXPECT_FALSE(ShowsKind("xmp")) << "all=" << c.all;
    EXPECT_EQ(RunTool({"exiftool", "-s3", "-PDF:Author", path}).out,
              c.author.empty() ? "" : c.author + "\n")
        << "all=" << c.all;
    EXPECT_EQ(RunTool({"exiftool", "-s", "-XMP:All", path}).out, "") << "all=" << c.all;
    EXPECT_EQ(RunTool({"qpdf", "--check", path}).exit_code, 0) << "all=" << c.all;
  }
}

// Cancel leaves the signed file byte for byte; Clean Anyway writes a sound file.
TEST_F(TfmMainOnDiskTest, SignedFileIsWrittenOnlyWhenTheUserAgrees) {
  if (const char* tool = testing::MissingSigningTool()) {
    GTEST_SKIP() << tool << " is not installed";
  }
  testing::TempDir keys;
  const std::string original = testing::SignedPdf(keys, AuthoredPdf(), "Alice Signer", "Approval");
  ASSERT_FALSE(original.empty()) << "pdfsig could not sign the file";
  const struct {
    QMessageBox::StandardButton answer;
    bool written;
  } cases[] = {{QMessageBox::Cancel, false}, {QMessageBox::Yes, true}};
  for (const auto& c : cases) {
    const std::string path = dir_.Write(c.written ? "yes.pdf" : "no.pdf", original).string();
    window_->OpenDroppedFiles({path});
    ASSERT_TRUE(ShowsKind("signature"));
    MessageBox::ResetAnswers();
    MessageBox::SetNextAnswer(c.answer);
    MessageBox::SetNextAnswer(QMessageBox::Ok);
    Remove(false);
    ASSERT_FALSE(MessageBox::AnsweredBoxes().empty());
    EXPECT_EQ(MessageBox::AnsweredBoxes()[0].kind, MessageBox::kQuestion);
    EXPECT_EQ(testing::ReadFile(path) != original, c.written);
    EXPECT_EQ(RunTool({"qpdf", "--check", path}).exit_code, 0);
    EXPECT_EQ(ShowsKind("xmp"), !c.written) << "the pages show the file as it is";
  }
}

}  // namespace
}  // namespace ostrinel
