#include "Cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Utf8.h"
#include "helpers/FakeEngine.h"
#include "support/Json.h"
#include "support/RunTool.h"

namespace ostrinel {
namespace {

using testing::FakeEngine;

const std::string kPacket =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
    "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
    "<rdf:Description rdf:about=''\n"
    " xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'\n"
    " xmlns:dc='http://purl.org/dc/elements/1.1/'\n"
    " pdf:Producer='Prod' pdf:Keywords='k1, k2' xmp:CreateDate='2010-05-03'>\n"
    "\t<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Line&#10;Two \"\xC3\xA9\"</rdf:li>"
    "</rdf:Alt></dc:title>\n"
    "</rdf:Description></rdf:RDF></x:xmpmeta>\n"
    "<?xpacket end='w'?>";

// kPacket as the full-view file holds it.
const std::string kShownPacket =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
    "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
    "<rdf:Description rdf:about='' "
    "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/' "
    "xmlns:dc='http://purl.org/dc/elements/1.1/' "
    "pdf:Producer='Prod' pdf:Keywords='k1, k2' xmp:CreateDate='2010-05-03'>"
    "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Line&#10;Two \"\xC3\xA9\"</rdf:li>"
    "</rdf:Alt></dc:title>"
    "</rdf:Description></rdf:RDF></x:xmpmeta>"
    "<?xpacket end='w'?>";

const std::string kTable =
    "pdf:Producer      Prod\n"
    "pdf:Keywords      k1, k2\n"
    "pdf:CreationDate\n"
    "pdf:ModDate\n"
    "pdf:Copyright\n"
    "xap:ModifyDate\n"
    "xap:CreatorTool\n"
    "xap:CreateDate    2010-05-03\n"
    "xap:MetadataDate\n"
    "dc:description\n"
    "dc:title          Line\\x0ATwo \"\xC3\xA9\"\n"
    "dc:creator\n"
    "pdfx:Copyright\n";

const std::string kEmptyTable =
    "pdf:Producer\npdf:Keywords\npdf:CreationDate\npdf:ModDate\npdf:Copyright\n"
    "xap:ModifyDate\nxap:CreatorTool\nxap:CreateDate\nxap:MetadataDate\ndc:description\n"
    "dc:title\ndc:creator\npdfx:Copyright\n";

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

class CliTest : public ::testing::Test {
 protected:
  CliTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cli-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    files_["a.pdf"] = {1, kPacket};
    files_["none.pdf"] = {1, ""};
    files_["bad.pdf"] = {0, ""};
    files_["broken.pdf"] = {1, "<x:xmpmeta><oops></x:xmpmeta>"};
  }
  ~CliTest() override { std::filesystem::remove_all(dir_); }

  CliRun RunWith(const std::vector<std::string>& args, bool show_progress = false,
                 std::unique_ptr<PasswordSource> prompt = nullptr, const std::string& in = "") {
    auto engine = std::make_unique<FakeEngine>();
    engine->files = files_;
    engine->passwords = passwords_;
    engine->notes = notes_;
    std::ostringstream out, err;
    std::istringstream input(in);
    CliRun run;
    run.status = RunCli(args, {out, err, std::move(engine), dir_ + "/cache/ostrinel",
                               show_progress, &input, std::move(prompt)});
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  std::string dir_;
  std::map<std::string, FakeEngine::File> files_;
  std::map<std::string, std::string> passwords_;
  std::map<std::string, std::vector<std::string>> notes_;
};

TEST_F(CliTest, ShowPrintsTablesResultsAndStatus) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"show", "a.pdf"}, 0, kTable, ""},
      // the packet as the full-view file holds it, after the table
      {{"show", "--xml", "a.pdf"}, 0, kTable + "\n" + kShownPacket + "\n", ""},
      {{"show", "none.pdf", "--xml"}, 0, kEmptyTable + "\n<none-metadata/>\n", ""},
      // several files: headed tables; a file that fails prints its message only
      {{"show", "bad.pdf", "a.pdf", "none.pdf"},
       1,
       "a.pdf:\n" + kTable + "\nnone.pdf:\n" + kEmptyTable,
       "bad.pdf: Can't get metadata information!\n"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const CliRun run = RunWith(cases[i].args);
    EXPECT_EQ(run.status, cases[i].status) << "case " << i;
    EXPECT_EQ(run.out, cases[i].out) << "case " << i;
    EXPECT_EQ(run.err, cases[i].err) << "case " << i;
  }
}

TEST_F(CliTest, ShowJsonGivesOneEntryPerFile) {
  const CliRun run = RunWith({"show", "--json", "a.pdf", "bad.pdf"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "bad.pdf: Can't get metadata information!\n");
  EXPECT_EQ(
      run.out,
      "[\n"
      "  {\n"
      "    \"file\": \"a.pdf\",\n"
      "    \"opened\": true,\n"
      "    \"message\": null,\n"
      "    \"summary\": {\n"
      "      \"pdf:Producer\": \"Prod\",\n"
      "      \"pdf:Keywords\": \"k1, k2\",\n"
      "      \"pdf:CreationDate\": \"\",\n"
      "      \"pdf:ModDate\": \"\",\n"
      "      \"pdf:Copyright\": \"\",\n"
      "      \"xap:ModifyDate\": \"\",\n"
      "      \"xap:CreatorTool\": \"\",\n"
      "      \"xap:CreateDate\": \"2010-05-03\",\n"
      "      \"xap:MetadataDate\": \"\",\n"
      "      \"dc:description\": \"\",\n"
      "      \"dc:title\": \"Line\\nTwo \\\"\xC3\xA9\\\"\",\n"
      "      \"dc:creator\": \"\",\n"
      "      \"pdfx:Copyright\": \"\"\n"
      "    },\n"
      "    \"packet\": \"" +
          std::string(kShownPacket).replace(kShownPacket.find("\"\xC3"), 4, "\\\"\xC3\xA9\\\"") +
          "\"\n"
          "  },\n"
          "  {\n"
          "    \"file\": \"bad.pdf\",\n"
          "    \"opened\": false,\n"
          "    \"message\": \"Can't get metadata information!\",\n"
          "    \"summary\": null,\n"
          "    \"packet\": null\n"
          "  }\n"
          "]\n");
}

// Whatever the bytes, the output is valid UTF-8 JSON; names and values that
// are not UTF-8 come out read as ISO-8859-1.
TEST_F(CliTest, ShowJsonIsValidForAnyBytes) {
  files_["latin1.pdf"] = {1, "<a>\xE9\x7F</a>"};
  files_["name\"\t\xFF.pdf"] = {1, ""};
  const CliRun run = RunWith(
      {"show", "--json", "a.pdf", "latin1.pdf", "broken.pdf", "name\"\t\xFF.pdf", "bad.pdf"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(IsValidUtf8(run.out));
  const std::optional<testing::JsonValue> json = testing::ParseJson(run.out);
  ASSERT_TRUE(json) << run.out;
  std::string opened;
  for (const testing::JsonValue& entry : json->items) opened += entry.Find("opened")->text + " ";
  EXPECT_EQ(opened, "true true false true false ");
  ASSERT_EQ(json->items.size(), 5u);
  EXPECT_EQ(json->items[1].Find("packet")->text, "<a>\xC3\xA9\x7F</a>");
  EXPECT_TRUE(json->items[2].Find("message")->text.starts_with(
      "The XMP metadata is not well-formed XML: "));
  EXPECT_EQ(json->items[3].Find("file")->text, "name\"\t\xC3\xBF.pdf");
}

TEST_F(CliTest, RemoveReportsEachFileAndFailsWhenAnyFails) {
  const std::string a = dir_ + "/a.pdf", b = dir_ + "/b.pdf", out = dir_ + "/out.pdf";
  files_[a] = {1, kPacket};
  files_[b] = {2, kPacket};
  for (const std::string& path : {a, b}) std::ofstream(path) << "original";

  CliRun run = RunWith({"remove", a, b});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, a + ": Clear Metadata Information Finished!\n" + b +
                         ": Clear Metadata Information Error!\n");

  std::ofstream(a) << "original";
  run = RunWith({"remove", "-o", out, a});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, a + ": Clear Metadata Information Finished!\n");
  std::ifstream written(out), source(a);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "saved:");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(source), {}), "original");
}

TEST_F(CliTest, ProgressLineOnlyForABatchWhenAskedFor) {
  EXPECT_EQ(RunWith({"show", "a.pdf", "bad.pdf"}, false).err,
            "bad.pdf: Can't get metadata information!\n");
  EXPECT_EQ(RunWith({"show", "a.pdf"}, true).err, "");
  EXPECT_EQ(RunWith({"show", "a.pdf", "bad.pdf"}, true).err,
            "\r\x1b[K[1/2] a.pdf\r\x1b[K[2/2] bad.pdf\r\x1b[K"
            "bad.pdf: Can't get metadata information!\n");
}

TEST_F(CliTest, HelpVersionAndUsageErrors) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out_start;
    std::string err_start;
  } cases[] = {
      {{"--version"}, 0, "Ostrinel 2.5.3\n", ""},
      {{"--help"}, 0, "Usage: ostrinel show [--json] [--xml] [PASSWORD OPTION] FILE...\n", ""},
      {{"show", "--json", "--help"}, 0, "Usage: ", ""},
      {{}, 2, "", "ostrinel: no command given\nUsage: "},
      {{"remove", "-o", "x", "a.pdf", "b.pdf"},
       2,
       "",
       "ostrinel: an output file takes exactly one FILE\nUsage: "},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const CliRun run = RunWith(cases[i].args);
    EXPECT_EQ(run.status, cases[i].status) << "case " << i;
    EXPECT_TRUE(run.out.starts_with(cases[i].out_start)) << "case " << i << ": " << run.out;
    EXPECT_TRUE(run.err.starts_with(cases[i].err_start)) << "case " << i << ": " << run.err;
    EXPECT_EQ(run.out.empty(), cases[i].out_start.empty()) << "case " << i;
    EXPECT_EQ(run.err.empty(), cases[i].err_start.empty()) << "case " << i;
  }
}

// Answers a prompt with the passwords given, in order, and counts the questions.
class ScriptedPrompt : public PasswordSource {
 public:
  ScriptedPrompt(std::vector<std::string> answers, int* asked)
      : answers_(std::move(answers)), asked_(asked) {}
  WorkflowView::PasswordAnswer Next(const std::string&, bool, std::string* password) override {
    ++*asked_;
    if (answers_.empty()) return WorkflowView::PasswordAnswer::kUnavailable;
    *password = answers_.front();
    answers_.erase(answers_.begin());
    return WorkflowView::PasswordAnswer::kGiven;
  }

 private:
  std::vector<std::string> answers_;
  int* asked_;
};

// Where a password comes from, and what a missing or wrong one does: exit 1, a
// message about the password, and nothing written. The password itself is never
// printed.
TEST_F(CliTest, PasswordsFromOptionsFileStandardInputOrPrompt) {
  files_["locked.pdf"] = {1, kPacket};
  passwords_["locked.pdf"] = "s3cret";
  const std::string file = dir_ + "/pw.txt";
  std::ofstream(file) << "s3cret\r\nsecond line\n";
  struct Case {
    const char* label;
    std::vector<std::string> args;
    std::vector<std::string> prompted;  // answers of the prompt; none: no prompt
    const char* in;
    int status;
    const char* message;  // on err; empty: no message
    int asked;
  };
  const Case cases[] = {
      {"option", {"show", "--password", "s3cret", "locked.pdf"}, {}, "", 0, "", 0},
      {"file, first line", {"show", "--password-file", file, "locked.pdf"}, {}, "", 0, "", 0},
      {"standard input", {"show", "--password-file", "-", "locked.pdf"}, {}, "s3cret\n", 0, "", 0},
      {"prompt", {"show", "locked.pdf"}, {"s3cret"}, "", 0, "", 1},
      {"prompt again after a wrong one", {"show", "locked.pdf"}, {"no", "s3cret"}, "", 0, "", 2},
      {"nobody to ask", {"show", "locked.pdf"}, {}, "", 1, "This file needs a password!", 0},
      {"wrong option", {"show", "--password=no", "locked.pdf"}, {}, "", 1,
       "The password is wrong!", 0},
      {"prompt gives up", {"show", "locked.pdf"}, {"a", "b", "c", "d"}, "", 1,
       "The password is wrong!", 3},
      {"remove, wrong option", {"remove", "--password=no", "locked.pdf"}, {}, "", 1,
       "The password is wrong!", 0},
      {"missing password file", {"show", "--password-file", dir_ + "/none", "locked.pdf"}, {}, "",
       1, "cannot read the password file", 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string label = "row " + std::to_string(i) + " (" + c.label + ")";
    int asked = 0;
    std::unique_ptr<PasswordSource> prompt;
    if (!c.prompted.empty() || std::string(c.label).starts_with("prompt")) {
      prompt = std::make_unique<ScriptedPrompt>(c.prompted, &asked);
    }
    const CliRun run = RunWith(c.args, false, std::move(prompt), c.in);
    EXPECT_EQ(run.status, c.status) << label << ": " << run.err;
    EXPECT_EQ(asked, c.asked) << label;
    if (*c.message != '\0') {
      EXPECT_NE(run.err.find(c.message), std::string::npos) << label;
    }
    if (c.status == 0 && c.args[0] == "show") {
      EXPECT_EQ(run.out, kTable) << label;
    }
    EXPECT_EQ(run.err.find("s3cret"), std::string::npos) << label;
  }
  EXPECT_FALSE(std::filesystem::exists("locked.pdf")) << "a failed remove wrote nothing";
}

// What a load mended goes to err once per file, after the file's name.
TEST_F(CliTest, LoadNotesAreReportedOncePerFile) {
  notes_["a.pdf"] = {"repaired: something"};
  const CliRun shown = RunWith({"show", "a.pdf"});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.err, "a.pdf: repaired: something\n");
  const CliRun removed = RunWith({"remove", "-o", dir_ + "/out.pdf", "a.pdf"});
  EXPECT_EQ(removed.err, "a.pdf: repaired: something\na.pdf: Clear Metadata Information Finished!\n");
}

}  // namespace
}  // namespace ostrinel
