/*
 * Runs the whole command line in memory through RunCli and compares its exit status, standard
 * output and standard error with expected text. The CliTest fixture describes the PDFs as map
 * entries; RunWith hands copies of them to a fake engine for each worker, captures both streams
 * and returns them as a CliRun. Each engine adds its calls to a shared, locked record when it is
 * destroyed, so tests read that record only after a run has ended. Real files in a temporary
 * folder appear where a test must show what was written or left alone. JSON output is either
 * compared byte for byte or parsed back, and exit status 0 means success, 1 that some file failed
 * and 2 that the command could not be carried out as given.
 */
#include "Cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Utf8.h"
#include "helpers/FakeEngine.h"
#include "support/Json.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::FakeEngine;
using testing::ReadFile;

// Mixes the cases the output code has to handle: properties written as attributes and one written
// as an element, a line break as a character reference, double quotes and a two-byte UTF-8 letter.
// The raw line breaks and the tab between tags are there to be dropped in kShownPacket, where a
// break inside a tag becomes one space.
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

// Labels are padded to 18 columns, so the 12 characters of pdf:Producer are followed by six
// spaces; a row without a value ends right after its label. The packet's xmp:CreateDate is listed
// under xap:CreateDate, and the line break in the title is printed as the four characters \x0a,
// which keeps each value on one row.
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
    "dc:title          Line\\x0aTwo \"\xC3\xA9\"\n"
    "dc:creator\n"
    "pdfx:Copyright\n";

// The same 13 labels in the same order as kTable, for a file with no packet: rows are kept even
// when they have no value.
const std::string kEmptyTable =
    "pdf:Producer\npdf:Keywords\npdf:CreationDate\npdf:ModDate\npdf:Copyright\n"
    "xap:ModifyDate\nxap:CreatorTool\nxap:CreateDate\nxap:MetadataDate\ndc:description\n"
    "dc:title\ndc:creator\npdfx:Copyright\n";

// What show prints of a.pdf after its table: its information and its other findings.
const std::string kInventory =
    "\nDocument information\n"
    "Author   Jos\xC3\xA9 M\xC3\xBCller\n"
    "Company  ACME\n"
    "\n"
    "xmp  catalog  XMP packet\n"
    "piece-info  page 1  /PieceInfo with 1 entry\n";

// Everything a test can observe of one run. The status starts at -1, which no test expects, so a
// run that never set it cannot pass for a success.
struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// A fake engine that adds the calls it had to a record the test keeps, when
// the command line is done with it.
class RecordedEngine : public FakeEngine {
 public:
  // Both pointers are borrowed. The engine is owned by the code that asked for it, while the
  // record and its lock belong to the fixture.
  RecordedEngine(std::vector<std::string>* record, std::mutex* lock)
      : record_(record), lock_(lock) {}
  // The calls are copied here because the test never holds the engine itself. The base class part
  // is still alive while this body runs, so its calls can be read. The lock is needed because
  // engines of several workers may end at the same time; each engine's calls stay together in the
  // record.
  ~RecordedEngine() override {
    std::lock_guard<std::mutex> guard(*lock_);
    record_->insert(record_->end(), calls.begin(), calls.end());
  }

 private:
  // Appended to, never cleared here; a test that runs several commands and counts calls for each
  // must empty it between runs.
  std::vector<std::string>* record_;  // the fixture's, which outlives every run
  std::mutex* lock_;
};

// Holds the fake files and the shared call record. A test changes files_, passwords_ or notes_
// before RunWith, since engines are filled from them when they are made.
class CliTest : public ::testing::Test {
 protected:
  // Four files that most tests share: one with a packet, information and a further finding, one
  // without a packet, one that cannot be opened (first value 0) and one whose packet is not
  // well-formed XML. They exist only in the map, not on disk, so tests that check written contents
  // add entries under dir_.
  CliTest() {
    files_["a.pdf"] = {1, kPacket};
    files_["a.pdf"].information = {{"Author", "Jos\xC3\xA9 M\xC3\xBCller", true},
                                   {"Company", "ACME", true}};
    files_["a.pdf"].findings = {{"piece-info", "page 1", "/PieceInfo with 1 entry"}};
    files_["none.pdf"] = {1, ""};
    files_["bad.pdf"] = {0, ""};
    files_["broken.pdf"] = {1, "<x:xmpmeta><oops></x:xmpmeta>"};
  }

  // Runs the command line with one fake engine per worker over files_; input is
  // its standard input. Tests compare whole outputs, so a command runs with one
  // worker (files finish in order) unless a later -j asks for more.
  CliRun RunWith(std::vector<std::string> args, bool show_progress = false,
                 const std::string& input = std::string(),
                 std::unique_ptr<PasswordSource> prompt = nullptr) {
    // The option goes in right after the command, ahead of the caller's arguments, so that a later
    // -j or --jobs wins. Empty arguments and calls such as --version are passed on untouched:
    // there is no command to insert after, and the usage tests need them as they are. The
    // emptiness test has to come first, because args[0] would otherwise be read from an empty
    // vector.
    const bool command = !args.empty() && (args[0] == "show" || args[0] == "remove");
    if (command) args.insert(args.begin() + 1, "--jobs=1");
    // Every engine gets its own copy of the fixture's maps, so what one run does to its files does
    // not carry over into the next run.
    auto make_engine = [this]() -> std::unique_ptr<MetadataEngine> {
      auto engine = std::make_unique<RecordedEngine>(&calls_, &calls_lock_);
      engine->files = files_;
      engine->passwords = passwords_;
      engine->notes = notes_;
      return engine;
    };
    std::ostringstream out, err;
    std::istringstream in(input);
    CliRun run;
    // The prompt is moved in and may be null, which stands for nobody to ask. The cache folder is
    // named but not created, which lets a test check that a run leaves it absent.
    run.status = RunCli(args, {out, err, make_engine, dir_ + "/cache/ostrinel", show_progress,
                               &in, std::move(prompt)});
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  testing::TempDir temp_;
  // Initialised from temp_, so it must stay declared after it: members are initialised in the
  // order of their declaration.
  const std::string dir_ = temp_.path().string();
  std::map<std::string, FakeEngine::File> files_;
  std::map<std::string, std::string> passwords_;
  std::map<std::string, std::vector<std::string>> notes_;
  // Every call the engines of the runs had, engine after engine.
  std::vector<std::string> calls_;
  // Guards calls_ while engines are being destroyed. Tests read calls_ without it, after RunWith
  // has returned.
  std::mutex calls_lock_;
};

// How many of the recorded calls were saves.
size_t Saves(const std::vector<std::string>& calls) {
  // Matches the word with its trailing space, the form in which the fake engine records a save:
  // "save " and then a path.
  return std::count_if(calls.begin(), calls.end(),
                       [](const std::string& call) { return call.starts_with("save "); });
}

TEST_F(CliTest, ShowPrintsTablesResultsAndStatus) {
  // One file is printed without a heading, several each get a line with their name. In the last
  // row bad.pdf comes first but adds nothing to the output, not even the blank line that separates
  // a.pdf from none.pdf. The third row also puts --xml after the file name, so options are
  // accepted in either place.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"show", "a.pdf"}, 0, kTable + kInventory, ""},
      // the packet as the full-view file holds it, after the inventory
      {{"show", "--xml", "a.pdf"}, 0, kTable + kInventory + "\n" + kShownPacket + "\n", ""},
      {{"show", "none.pdf", "--xml"},
       0,
       kEmptyTable + "\nDocument information\n\n<none-metadata/>\n",
       ""},
      // several files: headed tables; a file that fails prints its message only
      {{"show", "bad.pdf", "a.pdf", "none.pdf"},
       1,
       "a.pdf:\n" + kTable + kInventory + "\nnone.pdf:\n" + kEmptyTable +
           "\nDocument information\n",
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
  // JSON carries the values themselves, so the title has a real line break, escaped as \n, where
  // the table shows \x0a. The expected packet is kShownPacket with its only double quotes escaped:
  // the replace finds the opening quote and swaps four bytes, quote, two-byte letter, quote, for
  // the same with backslashes. Unlike the printed inventory, the findings here repeat the
  // information entries.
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
          "\",\n"
          "    \"info\": {\n"
          "      \"Author\": \"Jos\xC3\xA9 M\xC3\xBCller\",\n"
          "      \"Company\": \"ACME\"\n"
          "    },\n"
          "    \"findings\": [\n"
          "      {\"kind\": \"xmp\", \"where\": \"catalog\", \"detail\": \"XMP packet\"},\n"
          "      {\"kind\": \"info\", \"where\": \"trailer /Info\", \"detail\": \"Author: "
          "Jos\xC3\xA9 M\xC3\xBCller\"},\n"
          "      {\"kind\": \"info\", \"where\": \"trailer /Info\", \"detail\": \"Company: "
          "ACME\"},\n"
          "      {\"kind\": \"piece-info\", \"where\": \"page 1\", \"detail\": \"/PieceInfo with 1 "
          "entry\"}\n"
          "    ]\n"
          "  },\n"
          "  {\n"
          "    \"file\": \"bad.pdf\",\n"
          "    \"opened\": false,\n"
          "    \"message\": \"Can't get metadata information!\",\n"
          "    \"summary\": null,\n"
          "    \"packet\": null,\n"
          "    \"info\": null,\n"
          "    \"findings\": null\n"
          "  }\n"
          "]\n");
}

// Whatever the bytes, the output is valid UTF-8 JSON; values that are not UTF-8
// come out read as ISO-8859-1, a name that is not UTF-8 with U+FFFD for reading and
// its exact bytes in base64 right after it.
TEST_F(CliTest, ShowJsonIsValidForAnyBytes) {
  // The byte E9 followed by 7F is not valid UTF-8. Read as ISO-8859-1 it is U+00E9, which comes
  // out as the bytes C3 A9, while 7F stays as it is.
  files_["latin1.pdf"] = {1, "<a>\xE9\x7F</a>"};
  // The name holds a quote and a tab, which JSON must escape, and the byte FF, which can never
  // occur in UTF-8.
  files_["name\"\t\xFF.pdf"] = {1, ""};
  const CliRun run = RunWith(
      {"show", "--json", "a.pdf", "latin1.pdf", "broken.pdf", "name\"\t\xFF.pdf", "bad.pdf"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(IsValidUtf8(run.out));
  const std::optional<testing::JsonValue> json = testing::ParseJson(run.out);
  ASSERT_TRUE(json) << run.out;
  std::string opened;
  for (const testing::JsonValue& entry : json->items) opened += entry.Find("opened")->text + " ";
  // The third value belongs to broken.pdf: a packet that is not well-formed counts as not opened,
  // just like a file the engine cannot open.
  EXPECT_EQ(opened, "true true false true false ");
  ASSERT_EQ(json->items.size(), 5u);
  EXPECT_EQ(json->items[1].Find("packet")->text, "<a>\xC3\xA9\x7F</a>");
  EXPECT_TRUE(json->items[2].Find("message")->text.starts_with(
      "The XMP metadata is not well-formed XML: "));
  EXPECT_EQ(json->items[3].Find("file")->text, "name\"\t\xEF\xBF\xBD.pdf");
  // Checks the position as well as the name: the exact bytes come directly after "file". Their
  // base64 text stands for 11 bytes, with FF intact where the readable name has U+FFFD.
  EXPECT_EQ(json->items[3].members.at(1).first, "file_bytes");
  EXPECT_EQ(json->items[3].Find("file_bytes")->text, "bmFtZSIJ/y5wZGY=");
  // A name that is valid UTF-8 gets no second member.
  EXPECT_EQ(json->items[0].Find("file_bytes"), nullptr);
}

TEST_F(CliTest, RemoveReportsEachFileAndFailsWhenAnyFails) {
  const std::string a = dir_ + "/a.pdf", b = dir_ + "/b.pdf", out = dir_ + "/out.pdf";
  // The first value separates the outcomes: with 1 the remove succeeds, with 2 it fails. The
  // failing file comes second, and the status is 1 although the first one was finished.
  files_[a] = {1, kPacket};
  files_[b] = {2, kPacket};
  for (const std::string& path : {a, b}) std::ofstream(path) << "original";

  CliRun run = RunWith({"remove", a, b});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, a + ": Clear Metadata Information Finished!\n" + b +
                         ": Clear Metadata Information Error!\n");

  // The run before replaced this file in place, so its contents are put back to show that -o
  // leaves the input alone.
  std::ofstream(a) << "original";
  run = RunWith({"remove", "-o", out, a});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, a + ": Clear Metadata Information Finished!\n");
  EXPECT_EQ(ReadFile(out), "saved:");
  EXPECT_EQ(ReadFile(a), "original");
}

// Without --all the remove says what it left; with it, the information goes and the
// save stamps no /ModDate; --dry-run only says what would go.
TEST_F(CliTest, RemoveAllLeftAndDryRun) {
  const std::string a = dir_ + "/a.pdf";
  // The same entry as a.pdf under a path in the temporary folder, since these rows write in place
  // and then read the file back.
  files_[a] = files_["a.pdf"];
  const struct {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    std::string written;
  } cases[] = {
      {{"remove", a},
       "",
       a + ": Clear Metadata Information Finished!\n" + a +
           ": left: document information (Author, Company), piece-info (1); use --all to "
           "remove them\n",
       "saved:"},
      {{"remove", "--all", a}, "", a + ": Clear Metadata Information Finished!\n", "saved:"},
      {{"remove", "--dry-run", a},
       "Would remove:\n"
       "  xmp  catalog  XMP packet\n"
       "Would leave:\n"
       "  info  trailer /Info  Author: Jos\xC3\xA9 M\xC3\xBCller\n"
       "  info  trailer /Info  Company: ACME\n"
       "  piece-info  page 1  /PieceInfo with 1 entry\n",
       "",
       "original"},
      {{"remove", "--dry-run", "--all", a},
       "Would remove:\n"
       "  xmp  catalog  XMP packet\n"
       "  info  trailer /Info  Author: Jos\xC3\xA9 M\xC3\xBCller\n"
       "  info  trailer /Info  Company: ACME\n"
       "  piece-info  page 1  /PieceInfo with 1 entry\n",
       "",
       "original"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Rows without --dry-run overwrite the file with "saved:", so it is reset each time; otherwise
    // a dry run could not be told from a real one by the contents.
    std::ofstream(a) << "original";
    const CliRun run = RunWith(cases[i].args);
    EXPECT_EQ(run.status, 0) << "case " << i;
    EXPECT_EQ(run.out, cases[i].out) << "case " << i;
    EXPECT_EQ(run.err, cases[i].err) << "case " << i;
    EXPECT_EQ(ReadFile(a), cases[i].written) << "case " << i;
  }
}

// The bar is drawn for a batch when err is a terminal or --progress asks for it,
// cleared for each file's messages and at the end; never for one file.
TEST_F(CliTest, ProgressBarOnlyForABatchWhenAskedFor) {
  const std::string message = "bad.pdf: Can't get metadata information!\n";
  // Three cases without a bar: a batch with no terminal, a single file on a terminal, and a batch
  // on a terminal where --no-progress overrides it.
  EXPECT_EQ(RunWith({"show", "a.pdf", "bad.pdf"}, false).err, message);
  EXPECT_EQ(RunWith({"show", "a.pdf"}, true).err, "");
  EXPECT_EQ(RunWith({"show", "a.pdf", "bad.pdf", "--no-progress"}, true).err, message);
  // Two ways to the same bar: a terminal without any option, then no terminal but --progress.
  for (const bool terminal : {true, false}) {
    const std::vector<std::string> args =
        terminal ? std::vector<std::string>{"show", "a.pdf", "bad.pdf"}
                 : std::vector<std::string>{"show", "--progress", "a.pdf", "bad.pdf"};
    const std::string err = RunWith(args, terminal).err;
    // The sequence is a carriage return and the terminal code that erases to the end of the line,
    // so each drawing replaces the last. The bar has 20 cells, all dots while 0 of 2 files are
    // done.
    EXPECT_TRUE(err.starts_with("\r\x1b[K[....................] 0/2 files")) << err;
    // The message must follow an erase directly, or it would be appended to the bar on the same
    // line.
    EXPECT_NE(err.find("\r\x1b[K" + message), std::string::npos) << err;
    EXPECT_NE(err.find("2/2 files"), std::string::npos) << err;
    EXPECT_TRUE(err.ends_with("\r\x1b[K")) << err;
  }
}

// The JSON lines of a batch, one parsed object per line.
std::vector<testing::JsonValue> JsonLines(const std::string& out) {
  std::vector<testing::JsonValue> lines;
  std::istringstream in(out);
  // A line that does not parse is reported as a failure and left out of the result, so the rest
  // are still read. Callers therefore assert the number of lines before they index into them.
  for (std::string line; std::getline(in, line);) {
    std::optional<testing::JsonValue> value = testing::ParseJson(line);
    if (!value) ADD_FAILURE() << "not JSON: " << line;
    if (value) lines.push_back(std::move(*value));
  }
  return lines;
}

TEST_F(CliTest, JsonLinesGiveOneObjectPerFileWithItsStatus) {
  const CliRun run = RunWith({"show", "--jsonl", "a.pdf", "bad.pdf", "broken.pdf", "none.pdf"});
  EXPECT_EQ(run.status, 1);
  const std::vector<testing::JsonValue> lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  // Show tells a file that cannot be opened from one with a malformed packet, though both make the
  // run fail.
  const char* statuses[] = {"ok", "unreadable", "bad-xmp", "ok"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_NE(lines[i].Find("status"), nullptr) << "line " << i;
    EXPECT_EQ(lines[i].Find("status")->text, statuses[i]) << "line " << i;
  }
  // the fields of a --json entry come first
  EXPECT_EQ(lines[0].members.front().first, "file");
  EXPECT_EQ(lines[0].Find("summary")->Find("pdf:Producer")->text, "Prod");
  EXPECT_EQ(lines[0].Find("packet")->text, kShownPacket);
  EXPECT_EQ(lines[1].Find("message")->text, "Can't get metadata information!");
}

// Remove's lines say what was removed; the messages on stderr are those of a remove
// without --jsonl.
TEST_F(CliTest, RemoveJsonLinesSayWhatWasRemoved) {
  const std::string a = dir_ + "/a.pdf", none = dir_ + "/none.pdf", bad = dir_ + "/bad.pdf";
  const std::string broken = dir_ + "/broken.pdf", locked = dir_ + "/locked.pdf";
  files_[a] = {1, kPacket};
  files_[none] = {1, ""};
  files_[bad] = {0, ""};
  files_[broken] = {1, "<x:xmpmeta><oops></x:xmpmeta>"};
  files_[locked] = {1, kPacket, 0};  // its metadata cannot be changed
  for (const std::string& path : {a, none, bad, broken, locked}) std::ofstream(path) << "original";
  const CliRun run = RunWith({"remove", "--jsonl", a, none, bad, broken, locked});
  EXPECT_EQ(run.status, 1);
  // On standard error bad.pdf and locked.pdf end with the same message; only the JSON lines tell
  // "unreadable" from "failed". The malformed packet of broken.pdf does not stop a remove, which
  // reports it as finished.
  EXPECT_EQ(run.err, a + ": Clear Metadata Information Finished!\n" + none +
                         ": Clear Metadata Information Finished!\n" + bad +
                         ": Clear Metadata Information Error!\n" + broken +
                         ": Clear Metadata Information Finished!\n" + locked +
                         ": Clear Metadata Information Error!\n");
  const std::vector<testing::JsonValue> lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), 5u) << run.out;
  // No packet is still "ok", with nothing removed, whereas the malformed packet counts as one
  // removed item. The file that cannot be changed lists no removed items, so the list holds what
  // really went and not what was attempted.
  const struct {
    const char* status;
    std::size_t removed;
  } expected[] = {{"ok", 1}, {"ok", 0}, {"unreadable", 0}, {"ok", 1}, {"failed", 0}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].Find("status")->text, expected[i].status) << "line " << i;
    EXPECT_EQ(lines[i].Find("removed")->items.size(), expected[i].removed) << "line " << i;
  }
  EXPECT_EQ(lines[0].Find("removed")->items[0].text, "xmp");
  // the entry shows the metadata the file held before
  EXPECT_EQ(lines[0].Find("summary")->Find("pdf:Producer")->text, "Prod");
}

TEST_F(CliTest, NamesComeFromStandardInputByLineOrNul) {
  files_["new\nline.pdf"] = {1, ""};
  // The blank line in the list is skipped and not taken for an empty name. Names from the list
  // join those on the command line, so there are three files and the tables are headed.
  CliRun run = RunWith({"show", "--files-from", "-", "bad.pdf"}, false, "a.pdf\n\nnone.pdf\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "a.pdf:\n" + kTable + kInventory + "\nnone.pdf:\n" + kEmptyTable +
                         "\nDocument information\n");
  EXPECT_EQ(run.err, "bad.pdf: Can't get metadata information!\n");
  // The length is given because the text contains NUL bytes and would otherwise end at the first
  // one. It counts 12 bytes for the first name, 5 for the second and a NUL after each: 19. With -0
  // the line break stays part of the name.
  run = RunWith({"show", "--files-from=-", "-0", "--jsonl"}, false,
                std::string("new\nline.pdf\0a.pdf\0", 19));
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<testing::JsonValue> lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Find("file")->text, "new\nline.pdf");
  // an empty list is no failure
  EXPECT_EQ(RunWith({"show", "--files-from", "-"}, false, "").status, 0);
}

// Many workers give the results one worker gives, each file's lines together.
TEST_F(CliTest, WorkersGiveTheSameResultsInWholeBlocks) {
  // This --jobs comes after the one RunWith inserts, so four workers run.
  std::vector<std::string> args = {"show", "--jobs", "4"};
  std::multiset<std::string> expected;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "f" + std::to_string(i) + ".pdf";
    // Every fifth file cannot be opened, which is 8 of 40 (0, 5, up to 35), and every second one
    // has a packet. The other 32 should each give one block.
    files_[name] = {i % 5 == 0 ? 0 : 1, i % 2 == 0 ? kPacket : ""};
    args.push_back(name);
    if (i % 5 != 0) {
      expected.insert(name + ":\n" + (i % 2 == 0 ? kTable : kEmptyTable) +
                      "\nDocument information\n" +
                      (i % 2 == 0 ? "\nxmp  catalog  XMP packet\n" : ""));
    }
  }
  const CliRun run = RunWith(args);
  EXPECT_EQ(run.status, 1);
  // Workers finish in no fixed order, so blocks are compared without regard to it. A multiset also
  // notices a block that was printed twice, which a plain set would hide.
  std::multiset<std::string> blocks;
  for (std::size_t start = 0; start < run.out.size();) {
    // each file's block starts with its name, f<number>.pdf
    const std::size_t end = std::min(run.out.find("\n\nf", start), run.out.size());
    // The block ends with the first of the two line breaks found, and the next one starts after
    // the second: a match at 100 keeps byte 100 and goes on at 102. Blank lines inside a block do
    // not split it, because what follows them begins with D or x, not f. For the last block end is
    // the size of the output, and substr stops there by itself.
    blocks.insert(run.out.substr(start, end + 1 - start));
    start = end + 2;
  }
  EXPECT_EQ(blocks, expected);
  std::istringstream messages(run.err);
  int count = 0;
  for (std::string line; std::getline(messages, line); ++count) {
    EXPECT_TRUE(line.ends_with(".pdf: Can't get metadata information!")) << line;
  }
  // One message for each file that cannot be opened, and no line broken up by another worker's
  // output.
  EXPECT_EQ(count, 8);
}

// --output-dir mirrors the tree given to -r and leaves the originals alone; a file
// that cannot be placed is named and makes the run fail.
TEST_F(CliTest, OutputDirMirrorsTheInputTree) {
  const std::filesystem::path in = dir_ + "/in";
  std::filesystem::create_directories(in / "sub");
  for (const char* name : {"a.pdf", "sub/b.PDF", "sub/c.txt"}) {
    std::ofstream(in / name) << "original";
    // The text file is given to the engine as well, so its absence from the output folder shows
    // that -r passed it over by its extension, not that opening it failed. The extension matches
    // in upper case too.
    files_[(in / name).string()] = {1, kPacket};
  }
  const std::string out = dir_ + "/out";
  const CliRun run = RunWith({"remove", "-r", "-j", "2", "--output-dir", out, in.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(out + "/a.pdf"), "saved:");
  EXPECT_EQ(ReadFile(out + "/sub/b.PDF"), "saved:");
  EXPECT_FALSE(std::filesystem::exists(out + "/sub/c.txt"));
  EXPECT_EQ(ReadFile((in / "a.pdf").string()), "original");

  // The engine could open this file, so the refusal comes from its place: joined to the output
  // folder, the name would lead out of it.
  files_["../up.pdf"] = {1, kPacket};
  const CliRun refused = RunWith({"remove", "--output-dir", out, "../up.pdf"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.err.starts_with("../up.pdf: not written: ")) << refused.err;
}

TEST_F(CliTest, BatchUsageErrors) {
  const std::filesystem::path in = dir_ + "/in";
  std::filesystem::create_directories(in);
  // Two PDFs in the folder, so the single argument given with -r still stands for more than one
  // input to -o.
  std::ofstream(in / "a.pdf") << "x";
  std::ofstream(in / "b.pdf") << "x";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"remove", "-r", "-o", "x.pdf", in.string()},
       "ostrinel: an output file takes exactly one FILE\n"},
      {{"show", "--files-from", dir_ + "/missing"},
       "ostrinel: cannot read names from " + dir_ + "/missing: No such file or directory\n"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const CliRun run = RunWith(cases[i].args);
    EXPECT_EQ(run.status, 2) << "case " << i;
    // Compares the whole text: these errors are one line, without the usage that follows the
    // errors in HelpVersionAndUsageErrors.
    EXPECT_EQ(run.err, cases[i].err) << "case " << i;
  }
}

TEST_F(CliTest, HelpVersionAndUsageErrors) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out_start;
    std::string err_start;
  } cases[] = {
      {{"--version"}, 0, "Ostrinel 2.5.3\n", ""},
      {{"--help"},
       0,
       "Usage: ostrinel show [--json | --jsonl] [--xml] [PASSWORD OPTION] [BATCH OPTIONS]\n",
       ""},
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
    // Every string starts with an empty one, so the checks above say nothing when no text is
    // expected. Comparing emptiness makes sure that help goes to one stream only and errors to the
    // other.
    EXPECT_EQ(run.out.empty(), cases[i].out_start.empty()) << "case " << i;
    EXPECT_EQ(run.err.empty(), cases[i].err_start.empty()) << "case " << i;
  }
}

// Answers a prompt with the passwords given, in order, and counts the questions.
class ScriptedPrompt : public PasswordSource {
 public:
  // The count is kept through a pointer because the prompt is moved into the run and cannot be
  // asked afterwards. The integer must outlive it.
  ScriptedPrompt(std::vector<std::string> answers, int* asked)
      : answers_(std::move(answers)), asked_(asked) {}
  // Counts the question before looking for an answer, so one that finds the script used up is
  // counted too. The password is written only when an answer is given.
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
  // The carriage return and the second line must both be dropped for the password to match.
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
  // A prompt is asked at most three times: the row with four answers stops at 3 and leaves "d"
  // unused. A password given as an option is tried once and never leads to a question. Rows with
  // status 2 stop before any file is handled, and the last one writes the same file with an extra
  // "./", so the two options are compared by the file they reach, not by their spelling.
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
      {"remove, right option", {"remove", "--password=s3cret", "-o", dir_ + "/open.pdf",
       "locked.pdf"}, {}, "", 0, "", 0},
      {"missing password file", {"show", "--password-file", dir_ + "/none", "locked.pdf"}, {}, "",
       2, "cannot read the password file", 0},
      {"password file is a folder", {"show", "--password-file", dir_, "locked.pdf"}, {}, "", 2,
       "cannot read the password file", 0},
      // Standard input has one reader: the password is never taken for a name.
      {"one standard input", {"show", "--password-file", "-", "--files-from", "-"}, {},
       "s3cret\nlocked.pdf\n", 2, "--password-file - and --files-from -", 0},
      {"one file under two names", {"show", "--password-file", file, "--files-from",
       dir_ + "/./pw.txt"}, {}, "", 2, "--password-file and --files-from read the same file", 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string label = "row " + std::to_string(i) + " (" + c.label + ")";
    int asked = 0;
    std::unique_ptr<PasswordSource> prompt;
    // The label takes part in the choice: a row starting with "prompt" gets a prompt even if its
    // list of answers is empty. The remaining rows pass null, which means nobody can be asked.
    if (!c.prompted.empty() || std::string(c.label).starts_with("prompt")) {
      prompt = std::make_unique<ScriptedPrompt>(c.prompted, &asked);
    }
    // The record grows over all runs of a test, so it is emptied to count the saves of this row
    // alone.
    calls_.clear();
    const CliRun run = RunWith(c.args, false, c.in, std::move(prompt));
    EXPECT_EQ(run.status, c.status) << label << ": " << run.err;
    // Only a remove that opened the file saves it.
    EXPECT_EQ(Saves(calls_), c.status == 0 && c.args[0] == "remove" ? 1u : 0u) << label;
    EXPECT_EQ(asked, c.asked) << label;
    if (*c.message != '\0') {
      EXPECT_NE(run.err.find(c.message), std::string::npos) << label;
    }
    if (c.status == 0 && c.args[0] == "show") {
      EXPECT_EQ(run.out.substr(0, kTable.size()), kTable) << label;
    }
    EXPECT_EQ(run.err.find("s3cret"), std::string::npos) << label;
  }
  // The failing remove has no -o, so its output would have gone to this same relative name in the
  // working directory.
  EXPECT_FALSE(std::filesystem::exists("locked.pdf")) << "a failed remove wrote nothing";
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/open.pdf")) << "the opened one was written";
}

// A file that cannot be placed under --output-dir is refused: its line says so,
// nothing is saved for it, and the other files go on.
TEST_F(CliTest, RemoveJsonLineOfAFileNotPlacedIsRefused) {
  files_["../up.pdf"] = {1, kPacket};
  const std::string out = dir_ + "/out";
  const CliRun run = RunWith({"remove", "--jsonl", "--output-dir", out, "../up.pdf", "a.pdf"});
  EXPECT_EQ(run.status, 1);
  const std::vector<testing::JsonValue> lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  EXPECT_EQ(lines[0].Find("status")->text, "refused");
  EXPECT_TRUE(lines[0].Find("removed")->items.empty());
  EXPECT_EQ(lines[1].Find("status")->text, "ok");
  EXPECT_EQ(calls_.end(), std::find(calls_.begin(), calls_.end(), "save ../up.pdf"));
  // The one save is that of a.pdf. The total also rules out a save of the refused file recorded
  // under some other path.
  EXPECT_EQ(Saves(calls_), 1u);
  EXPECT_EQ(ReadFile(out + "/a.pdf"), "saved:");
}

// The command line prints packets from memory: whatever the run, it writes nothing
// below the cache folder, not even the folder.
TEST_F(CliTest, NothingIsWrittenBelowTheCacheFolder) {
  const struct {
    std::vector<std::string> args;
    int status;
  } kRuns[] = {
      {{"show", "a.pdf"}, 0},
      {{"show", "--xml", "a.pdf"}, 0},                           // the packet printed
      {{"show", "a.pdf", "bad.pdf"}, 1},                         // a file fails
      {{"show", "-j", "2", "a.pdf", "none.pdf", "broken.pdf"}, 1},  // two workers
      {{"remove", "-o", dir_ + "/out.pdf", "a.pdf"}, 0},
      {{"remove", "--password=no", "locked.pdf"}, 1},            // the remove fails
  };
  // Set before the loop, so the engines made for each row know the password and the last row fails
  // on a wrong one.
  files_["locked.pdf"] = {1, kPacket};
  passwords_["locked.pdf"] = "s3cret";
  for (size_t i = 0; i < std::size(kRuns); ++i) {
    EXPECT_EQ(RunWith(kRuns[i].args).status, kRuns[i].status) << "row " << i;
    // Looks for the parent of the folder given to RunCli, so that even an empty parent counts as
    // written. The rows share one temporary folder: once a row creates it, the later rows fail as
    // well.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/cache")) << "row " << i;
  }
}

// What a load mended goes to err once per file, after the file's name.
TEST_F(CliTest, LoadNotesAreReportedOncePerFile) {
  // The fake engine reports this note when it loads the file, which still counts as a success.
  notes_["a.pdf"] = {"repaired: something"};
  const CliRun shown = RunWith({"show", "a.pdf"});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.err, "a.pdf: repaired: something\n");
  const CliRun removed = RunWith({"remove", "-o", dir_ + "/out.pdf", "a.pdf"});
  // The note comes once, before the outcome and what the remove left.
  EXPECT_EQ(removed.err.rfind("a.pdf: repaired: something\na.pdf: Clear Metadata Information "
                              "Finished!\n",
                              0),
            0u)
      << removed.err;
  // The file name and its separator take 7 characters, so the expected note starts at 7. A search
  // from 10 passes over it and would find only a second one.
  EXPECT_EQ(removed.err.find("repaired", 10), std::string::npos) << removed.err;
}

}  // namespace
}  // namespace ostrinel
