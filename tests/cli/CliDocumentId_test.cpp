// The `ostrinel` program and the trailer /ID, with qpdf as the judge: after
// `remove --all` nothing in the file links it to its original (a new /ID,
// the same bytes each time), but for the first element an RC4 or AES-128 key
// derives from; a plain remove keeps /ID. And nothing the program writes
// marks a file as cleaned by it: each page keeps its /Contents as it came,
// and no byte names the program or its engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "helpers/TinyPdf.h"
#include "support/CorpusCliTest.h"
#include "support/DeepCleanQpdf.h"
#include "support/Json.h"
#include "support/ReadFile.h"
#include "support/RemoveTo.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::HaveTool;
using testing::RunTool;
using testing::TempDir;
using testing::ToolResult;

constexpr char kOldFirst[] = "00112233445566778899aabbccddeeff";
constexpr char kOldSecond[] = "f0e1d2c3b4a5968778695a4b3c2d1e0f";

std::string HexToBytes(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A one-page file with text on its page, an information dictionary and the
// /ID [kOldFirst kOldSecond]; contents is the page's /Contents entry (empty
// for none).
std::string PageFile(const std::string& contents) {
  test::TinyPdf pdf("%PDF-1.4\n");
  pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Object(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
  pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] " + contents +
                    " /Resources << /Font << /F1 5 0 R >> >> >>");
  pdf.Stream(4, "", "BT /F1 12 Tf 20 100 Td (Hello) Tj ET");
  pdf.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.Object(6, "<< /Title (A title) /Producer (Maker 1) /ModDate (D:20240101000000Z) >>");
  pdf.Stream(7, "", "BT /F1 12 Tf 20 50 Td (World) Tj ET");
  const int64_t table = pdf.Table("/Root 1 0 R /Info 6 0 R /ID [<" + std::string(kOldFirst) +
                                  "> <" + kOldSecond + ">]");
  return pdf.Finish(table);
}

// The trailer's /ID as qpdf reads it, each element in qpdf's form ("b:" and
// lowercase hexadecimal for binary strings); empty when qpdf cannot read it.
std::vector<std::string> QpdfId(const std::string& path, const std::string& password = "") {
  testing::DeepCleanQpdf qpdf(path, password);
  if (!qpdf.Ok()) return {};
  const testing::JsonValue* trailer = qpdf.Resolve(qpdf.Objects().at("trailer"));
  const testing::JsonValue* id = trailer != nullptr ? trailer->Find("/ID") : nullptr;
  std::vector<std::string> elements;
  if (id == nullptr) return elements;
  for (const testing::JsonValue& item : id->items) elements.push_back(item.text);
  return elements;
}

// Page 1's /Contents as qpdf lists it: its content streams, in order.
std::vector<std::string> PageOneContents(const std::string& path) {
  const ToolResult run = RunTool({"qpdf", "--json", "--json-key=pages", path});
  std::optional<testing::JsonValue> json = testing::ParseJson(run.out);
  const testing::JsonValue* pages = json ? json->Find("pages") : nullptr;
  if (pages == nullptr || pages->items.empty()) return {"(qpdf found no page)"};
  const testing::JsonValue* contents = pages->items.front().Find("contents");
  std::vector<std::string> streams;
  if (contents == nullptr) return streams;
  for (const testing::JsonValue& item : contents->items) streams.push_back(item.text);
  return streams;
}

class CliDocumentIdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  }
  TempDir dir_;
};

// Both halves are 16 new bytes, and the old ones are nowhere in the file, in
// any form a writer could leave them.
TEST_F(CliDocumentIdTest, RemoveAllGivesANewIdInBothHalves) {
  const std::string in = dir_.Write("in.pdf", PageFile("/Contents 4 0 R")).string();
  const std::string out = (dir_ / "out.pdf").string();
  const ToolResult run = testing::RemoveTo({"--all"}, in, out);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(RunTool({"qpdf", "--check", out}).exit_code, testing::kQpdfOk);
  const std::vector<std::string> id = QpdfId(out);
  ASSERT_EQ(id.size(), 2u) << out;
  for (const std::string& element : id) {
    EXPECT_TRUE(element.starts_with("b:") && element.size() == 2 + 32) << element;
    EXPECT_NE(element, std::string("b:") + kOldFirst);
    EXPECT_NE(element, std::string("b:") + kOldSecond);
  }
  const std::string bytes = testing::ReadFile(out);
  for (const std::string old : {kOldFirst, kOldSecond}) {
    for (const std::string& form : {old, Upper(old), HexToBytes(old)}) {
      EXPECT_EQ(bytes.find(form), std::string::npos) << old;
    }
  }
}

// The same input gives the same bytes: nothing of the clock or the file's
// name goes in. The inputs differ in name and time of writing only.
TEST_F(CliDocumentIdTest, RemoveAllTwiceGivesIdenticalBytes) {
  for (const std::string contents : {"/Contents 4 0 R", "/Contents [4 0 R 7 0 R]", ""}) {
    const std::string first = dir_.Write("first.pdf", PageFile(contents)).string();
    const std::string second = dir_.Write("other name.pdf", PageFile(contents)).string();
    ASSERT_EQ(testing::RemoveTo({"--all"}, first, (dir_ / "a.pdf").string()).exit_code, 0) << contents;
    ASSERT_EQ(testing::RemoveTo({"--all"}, second, (dir_ / "b.pdf").string()).exit_code, 0) << contents;
    const ToolResult cmp = RunTool({"cmp", (dir_ / "a.pdf").string(), (dir_ / "b.pdf").string()});
    EXPECT_EQ(cmp.exit_code, 0) << contents << ": " << cmp.out;
  }
}

TEST_F(CliDocumentIdTest, PlainRemoveKeepsTheId) {
  const std::string in = dir_.Write("in.pdf", PageFile("/Contents 4 0 R")).string();
  const std::string out = (dir_ / "out.pdf").string();
  ASSERT_EQ(testing::RemoveTo({}, in, out).exit_code, 0);
  EXPECT_EQ(QpdfId(out), (std::vector<std::string>{std::string("b:") + kOldFirst,
                                                   std::string("b:") + kOldSecond}));
}

TEST_F(CliDocumentIdTest, ShowListsTheDocumentId) {
  const std::string in = dir_.Write("in.pdf", PageFile("/Contents 4 0 R")).string();
  const ToolResult run = RunTool({OSTRINEL_CLI_PROGRAM, "show", "--json", in});
  std::optional<testing::JsonValue> json = testing::ParseJson(run.out);
  ASSERT_TRUE(json && json->items.size() == 1) << run.out;
  const testing::JsonValue* findings = json->items.front().Find("findings");
  ASSERT_NE(findings, nullptr) << run.out;
  const auto listed = std::find_if(findings->items.begin(), findings->items.end(), [](auto& item) {
    const testing::JsonValue* kind = item.Find("kind");
    return kind != nullptr && kind->text == "document-id";
  });
  ASSERT_NE(listed, findings->items.end()) << run.out;
  const testing::JsonValue* detail = listed->Find("detail");
  ASSERT_NE(detail, nullptr);
  EXPECT_NE(detail->text.find(kOldFirst), std::string::npos) << detail->text;
  EXPECT_NE(detail->text.find(kOldSecond), std::string::npos) << detail->text;
}

// A remove changes no page it was not asked to: page 1 keeps its content
// streams, whether it had one, several or none.
TEST_F(CliDocumentIdTest, PageContentsComeOutAsTheyCameIn) {
  for (const std::string contents : {"/Contents 4 0 R", "/Contents [4 0 R 7 0 R]", ""}) {
    const std::string in = dir_.Write("in.pdf", PageFile(contents)).string();
    const std::vector<std::string> before = PageOneContents(in);
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--all"}}) {
      const std::string out = (dir_ / "out.pdf").string();
      std::filesystem::remove(out);
      ASSERT_EQ(testing::RemoveTo(options, in, out).exit_code, 0) << contents;
      EXPECT_EQ(PageOneContents(out), before) << contents << " " << options.size();
    }
  }
}

// No Producer, comment or marker of the program's: its name and its engine's
// are nowhere in what it writes, nor the mark its own content streams carry.
TEST_F(CliDocumentIdTest, NothingWrittenNamesTheProgram) {
  const std::string in = dir_.Write("in.pdf", PageFile("/Contents 4 0 R")).string();
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, std::vector<std::string>{"--all"}}) {
    const std::string out = (dir_ / "out.pdf").string();
    std::filesystem::remove(out);
    ASSERT_EQ(testing::RemoveTo(options, in, out).exit_code, 0);
    const std::string bytes = Lower(testing::ReadFile(out));
    for (const char* name : {"ostrinel", "vovovode", "rari"}) {
      EXPECT_EQ(bytes.find(name), std::string::npos) << name << " with " << options.size();
    }
  }
}

// Corpus files encrypted with an empty user password.
class CliDocumentIdCorpusTest : public testing::CorpusCliTest {
 protected:
  CliDocumentIdCorpusTest() : CorpusCliTest({"qpdf"}) {}
};

// RC4 and AES-128 keys derive from the first element, which stays; the note
// names document-id as left. AES-256 gets a new /ID in both halves. An RC4
// file without /ID (its key derived from empty bytes) is given none. Each
// file still opens with qpdf and its password.
TEST_F(CliDocumentIdCorpusTest, EncryptedFilesKeepOnlyTheFirstHalfTheirKeyNeeds) {
  struct Case {
    const char* file;
    bool keepsFirst;
    size_t elements;  // of /ID, before and after
  };
  const Case cases[] = {
      {"pypdf__r2-empty-password.pdf", true, 2},
      {"pypdf__r3-empty-password.pdf", true, 2},
      {"pypdf__r4-aes-v2-no-key-length.pdf", true, 2},
      {"pdfjs__empty_protected.pdf", false, 2},
      {"pdfjs__pr6531_2.pdf", false, 2},
      {"pypdf__encrypted_doc_no_id.pdf", false, 0},
  };
  for (const Case& c : cases) {
    const std::string in = CorpusPath(c.file);
    if (in.empty()) {
      ADD_FAILURE() << c.file << " is not in the corpus";
      continue;
    }
    const std::vector<std::string> old = QpdfId(in);
    ASSERT_EQ(old.size(), c.elements) << c.file;
    const std::string out = (dir_ / "out.pdf").string();
    std::filesystem::remove(out);
    const ToolResult run = testing::RemoveTo({"--all"}, in, out);
    ASSERT_EQ(run.exit_code, 0) << c.file << ": " << run.err;
    EXPECT_TRUE(testing::QpdfRead(RunTool({"qpdf", "--check", "--password=", out}).exit_code))
        << c.file;
    EXPECT_EQ(RunTool({"qpdf", "--requires-password", "--password=", out}).exit_code,
              RunTool({"qpdf", "--requires-password", "--password=", in}).exit_code)
        << c.file;
    const std::vector<std::string> now = QpdfId(out);
    ASSERT_EQ(now.size(), c.elements) << c.file;
    if (c.elements == 0) continue;
    EXPECT_EQ(now[0] == old[0], c.keepsFirst) << c.file;
    for (size_t i = c.keepsFirst ? 1 : 0; i < now.size(); ++i) {
      EXPECT_TRUE(std::find(old.begin(), old.end(), now[i]) == old.end()) << c.file << " " << i;
    }
    const size_t left = run.err.find("left:");
    const bool named =
        left != std::string::npos && run.err.find("document-id", left) != std::string::npos;
    EXPECT_EQ(named, c.keepsFirst) << c.file << ": " << run.err;
  }
}

}  // namespace
}  // namespace ostrinel
