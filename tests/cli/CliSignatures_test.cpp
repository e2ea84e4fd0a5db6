// A digitally signed file, run through the program as a user runs it: show names
// the signer and the signing time, every remove of it is refused and leaves it as it
// is unless --break-signatures is given, and then a plain remove cleans it while
// --all also takes the signatures out and keeps the fields. The file is signed by
// poppler's pdfsig with a certificate made for the test; pdfsig, qpdf and pdftotext
// judge the results.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "helpers/OnePagePdf.h"
#include "helpers/TinyPdf.h"
#include "support/Json.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/SignedPdf.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::RunTool;
using testing::TempDir;
using testing::ToolResult;

const char kSignedMessage[] =
    "The file is digitally signed; removing its metadata would break the signature. Use "
    "--break-signatures to clean it anyway.";
const char kBrokenNote[] = "The file was digitally signed; its signature is no longer valid.";
const char kSigner[] = "Alice Signer";
const char kField[] = "Approval";

// A page of text with an author, and usage rights in the catalog's /Perms (object
// 6, a signature dictionary of its own) that a clean with --all must take out.
std::string ContractPdf() {
  test::TinyPdf pdf;
  test::AddOnePage(pdf, "/Perms << /UR3 6 0 R >>",
                   "/MediaBox [ 0 0 612 792 ] /Contents 4 0 R "
                   "/Resources << /Font << /F1 5 0 R >> >>");
  pdf.Stream(4, "", "BT /F1 24 Tf 72 700 Td (Signed contract text) Tj ET");
  pdf.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.Object(6,
             "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached "
             "/Name (Usage Rights) >>");
  pdf.Object(7, "<< /Author (Bob Writer) >>");
  return pdf.Finish(pdf.Table("/Root 1 0 R /Info 7 0 R"));
}

ToolResult RunOstrinel(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {OSTRINEL_CLI_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunTool(argv);
}

class CliSignaturesTest : public ::testing::Test {
 protected:
  // One signed file for the whole suite: each test works on its own copy.
  static void SetUpTestSuite() {
    if (const char* tool = testing::MissingSigningTool()) missing_ = tool;
    if (!missing_.empty()) return;
    keys_ = std::make_unique<TempDir>();
    signed_ = testing::SignedPdf(*keys_, ContractPdf(), kSigner, kField, "Contract");
  }
  static void TearDownTestSuite() { keys_.reset(); }

  void SetUp() override {
    if (!missing_.empty()) GTEST_SKIP() << missing_ << " is not installed";
    ASSERT_FALSE(signed_.empty()) << "pdfsig could not sign the contract";
    ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
    path_ = dir_.Write("signed.pdf", signed_).string();
  }

  // pdfsig's report of path, the certificates judged against the test's database.
  static std::string PdfSig(const std::string& path) {
    const ToolResult result =
        RunTool({"pdfsig", "-nssdir", "sql:" + (*keys_ / "nss").string(), path});
    return result.out + result.err;
  }

  // The file written out by qpdf with every object plain to read.
  static std::string QdfText(const std::string& path) {
    return RunTool({"qpdf", "--qdf", "--object-streams=disable", path, "-"}).out;
  }

  static std::string PageText(const std::string& path) {
    return RunTool({"pdftotext", path, "-"}).out;
  }

  // The detail of every signature finding `show --json` gives for path, as "where:
  // detail".
  static std::vector<std::string> SignatureFindings(const std::string& path) {
    std::vector<std::string> found;
    const std::optional<testing::JsonValue> json =
        testing::ParseJson(RunOstrinel({"show", "--json", path}).out);
    EXPECT_TRUE(json && json->items.size() == 1u);
    if (!json || json->items.size() != 1u) return found;
    const testing::JsonValue* findings = json->items[0].Find("findings");
    for (std::size_t i = 0; findings != nullptr && i < findings->items.size(); ++i) {
      const testing::JsonValue& finding = findings->items[i];
      if (finding.Find("kind")->text != "signature") continue;
      found.push_back(finding.Find("where")->text + ": " + finding.Find("detail")->text);
    }
    return found;
  }

  static inline std::string missing_;
  static inline std::unique_ptr<TempDir> keys_;
  static inline std::string signed_;
  TempDir dir_;
  std::string path_;
};

TEST_F(CliSignaturesTest, ShowListsTheSignedFieldWithSignerAndTime) {
  ASSERT_NE(PdfSig(path_).find("Signature is Valid."), std::string::npos) << PdfSig(path_);
  ASSERT_NE(PdfSig(path_).find(std::string("Common Name: ") + kSigner), std::string::npos);

  const std::vector<std::string> found = SignatureFindings(path_);
  ASSERT_EQ(found.size(), 1u);
  const std::string expected =
      std::string("field ") + kField + ", page 1: " + kSigner + ", signed D:20";
  EXPECT_EQ(found[0].rfind(expected, 0), 0u) << found[0];
  EXPECT_NE(found[0].find(", reason Contract"), std::string::npos) << found[0];

  const std::string table = RunOstrinel({"show", path_}).out;
  EXPECT_NE(table.find(std::string("signature  field ") + kField + ", page 1  " + kSigner),
            std::string::npos)
      << table;
}

// Without /Name the signer is the common name of the certificate that signed, read
// from the signed data in /Contents. The name is blanked in place, so every offset
// stays and the file still loads (its signature no longer holds, which show does not
// judge).
TEST_F(CliSignaturesTest, SignerComesFromTheCertificateWithoutName) {
  std::string bytes = signed_;
  const std::string name = std::string("/Name (") + kSigner + ")";
  const std::size_t at = bytes.find(name);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, name.size(), std::string(name.size(), ' '));
  const std::string path = dir_.Write("nameless.pdf", bytes).string();

  const std::vector<std::string> found = SignatureFindings(path);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].rfind(std::string("field ") + kField + ", page 1: " + kSigner + ", signed", 0),
            0u)
      << found[0];
}

// A signature field that nobody signed yet holds no signature: it is not listed, and
// the file is cleaned like any other.
TEST_F(CliSignaturesTest, UnsignedSignatureFieldIsNotListed) {
  test::TinyPdf pdf;
  test::AddOnePage(pdf, "/AcroForm << /Fields [ 4 0 R ] /SigFlags 1 >>",
                   "/MediaBox [ 0 0 612 792 ] /Annots [ 4 0 R ]");
  pdf.Object(4,
             "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Empty) /Rect [ 0 0 0 0 ] "
             "/P 3 0 R >>");
  const std::string path =
      dir_.Write("unsigned.pdf", pdf.Finish(pdf.Table("/Root 1 0 R"))).string();

  EXPECT_TRUE(SignatureFindings(path).empty());
  const ToolResult removed = RunOstrinel({"remove", "--all", path});
  EXPECT_EQ(removed.exit_code, 0) << removed.err;
  EXPECT_EQ(removed.err.find(kBrokenNote), std::string::npos) << removed.err;
}

TEST_F(CliSignaturesTest, EveryRemoveOfASignedFileIsRefused) {
  struct Case {
    std::vector<std::string> options;
    std::string message;  // on standard error after "FILE: "
    std::string status;   // with --jsonl, the entry's status
  };
  const std::string refused = kSignedMessage;
  const std::string dry = std::string("would be refused: ") + kSignedMessage;
  const Case cases[] = {
      {{}, refused, ""},                                      // a plain remove
      {{"--all"}, refused, ""},                               // every kind
      {{"--dry-run"}, dry, ""},                               // says so, writes nothing anyway
      {{"--dry-run", "--all"}, dry, ""},                      //
      {{"--jsonl"}, refused, "refused"},                      // the batch entry
      {{"--jsonl", "--all", "-j", "2"}, refused, "refused"},  // in a batch of jobs
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::vector<std::string> args = {"remove"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(path_);
    const ToolResult result = RunOstrinel(args);
    EXPECT_EQ(result.exit_code, 1) << "case " << i;
    EXPECT_NE(result.err.find(path_ + ": " + c.message + "\n"), std::string::npos)
        << "case " << i << ": " << result.err;
    EXPECT_TRUE(testing::ReadFile(path_) == signed_) << "case " << i;
    if (c.status.empty()) continue;
    const std::optional<testing::JsonValue> entry = testing::ParseJson(result.out);
    ASSERT_TRUE(entry) << "case " << i << ": " << result.out;
    EXPECT_EQ(entry->Find("status")->text, c.status) << "case " << i;
    EXPECT_TRUE(entry->Find("removed")->items.empty()) << "case " << i;
  }
  EXPECT_NE(PdfSig(path_).find("Signature is Valid."), std::string::npos);
}

// A plain remove works as on any file; the signature dictionary stays but no longer
// holds, and the note says so.
TEST_F(CliSignaturesTest, BreakSignaturesCleansAndNotesTheBrokenSignature) {
  const ToolResult result = RunOstrinel({"remove", "--break-signatures", path_});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find(path_ + ": " + kBrokenNote + "\n"), std::string::npos) << result.err;
  EXPECT_EQ(testing::RunTool({"qpdf", "--check", path_}).exit_code, testing::kQpdfOk);
  EXPECT_EQ(PageText(path_), PageText((keys_->path() / "unsigned.pdf").string()));
  EXPECT_EQ(PdfSig(path_).find("Signature is Valid."), std::string::npos) << PdfSig(path_);
  EXPECT_EQ(SignatureFindings(path_).size(), 1u);
}

// With --all the signature dictionaries, /Perms and /SigFlags go; the field and its
// appearance stay, and so does the text of the page.
TEST_F(CliSignaturesTest, BreakSignaturesWithAllTakesTheSignaturesOut) {
  const std::string before = QdfText(path_);
  for (const char* present : {"/ByteRange", "/Perms", "/SigFlags", "Usage Rights"}) {
    ASSERT_NE(before.find(present), std::string::npos) << present;
  }
  const ToolResult result = RunOstrinel({"remove", "--all", "--break-signatures", path_});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find(kBrokenNote), std::string::npos) << result.err;
  EXPECT_EQ(testing::RunTool({"qpdf", "--check", path_}).exit_code, testing::kQpdfOk);

  const std::string after = QdfText(path_);
  ASSERT_FALSE(after.empty());
  for (const char* gone : {"/ByteRange", "/Contents <", "/Perms", "/SigFlags", "Usage Rights",
                           kSigner, "/Type /Sig"}) {
    EXPECT_EQ(after.find(gone), std::string::npos) << gone;
  }
  for (const char* kept : {"/FT /Sig", "/AP", "/T (Approval)"}) {
    EXPECT_NE(after.find(kept), std::string::npos) << kept;
  }
  EXPECT_NE(PdfSig(path_).find("is not signed"), std::string::npos) << PdfSig(path_);
  EXPECT_EQ(PageText(path_), PageText((keys_->path() / "unsigned.pdf").string()));
  EXPECT_TRUE(SignatureFindings(path_).empty());
}

}  // namespace
}  // namespace ostrinel
