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
      {{"--help"}, 0, "Usage: ostrinel show [--json] [--xml] FILE...\n", ""},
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

}  // namespace
}  // namespace ostrinel
