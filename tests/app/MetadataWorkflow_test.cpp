/*
 * Drives one MetadataWorkflow from open or drop through to remove, between an engine that answers
 * loads from a table and a view that logs what it is told. The files on disk hold just the text
 * "original", while the packet, findings and failures of each path come from the engine's table.
 * Results are read back in three places: the view's log and rows, the engine's list of calls, and
 * the bytes and modes on disk. Log and calls pile up over a test, so a test clears them before a
 * step whose entries it compares. The full view is a real file in a cache folder below the test's
 * temporary folder.
 */
#include "MetadataWorkflow.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SummaryItems.h"
#include "XmpDateFromPdf.h"
#include "app/RecordingView.h"
#include "helpers/FakeEngine.h"
#include "support/ReadFile.h"
#include "support/ScopedTimeZone.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::ReadFile;

using testing::FakeEngine;
using testing::RecordingView;

// A packet whose summary shows `producer` in row 0; its attributes sit on lines of
// their own, as producers write them.
std::string Packet(const std::string& producer) {
  // The producer goes in unescaped between single quotes, so it must hold no quote, ampersand or
  // angle bracket. The line breaks and tabs are there for the workflow to take out; Cleaned() must
  // change together with this text.
  return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\r\n"
         "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\r\n"
         "\t<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\r\n"
         "\t\t<rdf:Description rdf:about=''\r\n"
         "\t\t\txmlns:pdf='http://ns.adobe.com/pdf/1.3/'\r\n"
         "\t\t\tpdf:Producer='" +
         producer + "'/>\r\n\t</rdf:RDF>\r\n</x:xmpmeta>\r\n<?xpacket end='w'?>\r\n";
}

// Packet(producer) as the full view holds it.
std::string Cleaned(const std::string& producer) {
  // Breaks and tabs between tags vanish, but between two attributes one blank must stay, or the
  // tag would no longer be well-formed.
  return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
         "<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
         "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
         "<rdf:Description rdf:about='' xmlns:pdf='http://ns.adobe.com/pdf/1.3/' "
         "pdf:Producer='" +
         producer + "'/></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
}

// The mode with its set-id and sticky bits, following links. A missing path gives -1, which no
// real mode equals, so a comparison with an expected mode fails instead of passing by chance.
int ModeOf(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

// Gives each test its own folder, view, engine and workflow. Tests register files with AddPdf, act
// through workflow_, then look at view_ and engine_.
class MetadataWorkflowTest : public ::testing::Test {
 protected:
  // The view is given a folder two levels deep that does not exist yet, so the first full view
  // written has to create both levels.
  MetadataWorkflowTest() : view_(dir_ + "/cache/ostrinel") {
    auto engine = std::make_unique<FakeEngine>();
    // The plain pointer is taken before the move, after which the workflow owns the engine; it
    // lets tests change the table and read the calls later on.
    engine_ = engine.get();
    workflow_ = std::make_unique<MetadataWorkflow>(std::move(engine), view_);
  }

  // A file holding "original" that the engine loads as `file` says.
  std::string AddPdf(const std::string& name, FakeEngine::File file = {}) {
    // Adding the same name again replaces both the file and its entry in the engine's table, which
    // lets table-driven tests reuse one name for case after case.
    const std::string path = dir_ + "/" + name;
    // Truncating a file of mode 0444 would fail for an ordinary user and leave the old text
    // behind; a file made anew also starts without the old mode.
    std::filesystem::remove(path);  // a read-only one from an earlier case
    std::ofstream(path) << "original";
    engine_->files[path] = file;
    return path;
  }

  std::string FullViewPath() const { return dir_ + "/cache/ostrinel/tempmeta.xml"; }

  // The file names the engine was asked to load, in order.
  std::vector<std::string> Loads() const {
    std::vector<std::string> loads;
    for (const std::string& call : engine_->calls) {
      // The prefix "load " is five characters long, so "load /t/a.pdf" yields "/t/a.pdf".
      if (call.starts_with("load ")) loads.push_back(call.substr(5));
    }
    return loads;
  }

  // The order of these members matters: dir_ is read from temp_, and view_ is built from dir_.
  // Destruction runs backwards, so workflow_ and the engine it owns go first, while the view and
  // the folder still exist.
  testing::TempDir temp_;
  const std::string dir_ = temp_.path().string();
  RecordingView view_;
  FakeEngine* engine_ = nullptr;  // owned by workflow_
  std::unique_ptr<MetadataWorkflow> workflow_;
};

// Four names are dropped and two survive: d.txt has the wrong extension and c.pdf is a folder. The
// progress therefore counts to 2, not 4.
TEST_F(MetadataWorkflowTest, DropOpensPdfFilesOfAnyCaseInDropOrder) {
  const std::string a = AddPdf("a.pdf", {1, Packet("A")});
  const std::string b = AddPdf("b.PDF", {1, Packet("B")});
  const std::string d = AddPdf("d.txt", {1, Packet("D")});
  const std::string c = dir_ + "/c.pdf";
  std::filesystem::create_directory(c);
  // The engine would load the folder gladly, so its absence from Loads() shows that the workflow
  // itself passed it by.
  engine_->files[c] = {1, Packet("C")};

  workflow_->HandleDroppedFiles({a, b, d, c});

  // Summary, inventory and full view must all come out of a single load; a second one would list a
  // name twice here.
  EXPECT_EQ(Loads(), (std::vector<std::string>{a, b})) << "one load per file";
  EXPECT_EQ(view_.log, (std::vector<std::string>{"wait", "progress 1/2", "progress 2/2", "close"}));
  EXPECT_EQ(view_.suspended, 0);
  // The last file of the batch is the one left current, with its producer in row 0 and its packet
  // in the full view.
  EXPECT_EQ(workflow_->CurrentFileName(), b);
  EXPECT_EQ(view_.file_name_box, b);
  ASSERT_EQ(view_.rows.size(), 13u);
  EXPECT_EQ(view_.rows[0].ItemValue, "B");
  EXPECT_EQ(view_.shown_path, FullViewPath());
  EXPECT_EQ(ReadFile(FullViewPath()), Cleaned("B"));
  EXPECT_EQ(ModeOf(dir_ + "/cache/ostrinel"), 0700);
  EXPECT_EQ(engine_->live_documents, 0);
}

// A drop with nothing to open still blanks the 13 rows, yet the file opened before stays current.
TEST_F(MetadataWorkflowTest, DropWithoutPdfBlanksTheRowsAndOpensNothing) {
  const std::string a = AddPdf("a.pdf", {1, Packet("A")});
  // An earlier open fills the rows first; without it, blank rows afterwards would prove nothing.
  workflow_->OpenFiles({a});
  view_.log.clear();
  engine_->calls.clear();

  workflow_->HandleDroppedFiles({AddPdf("d.txt")});

  EXPECT_TRUE(engine_->calls.empty());
  EXPECT_EQ(view_.log, (std::vector<std::string>{"wait", "close"}));
  ASSERT_EQ(view_.rows.size(), 13u);
  // The joined text is empty just when both name and value are, so this row differs from that of a
  // file without a packet, which keeps its item names.
  for (const SummaryRow& row : view_.rows) EXPECT_EQ(row.ItemName + row.ItemValue, "");
  EXPECT_EQ(workflow_->CurrentFileName(), a);
}

// A loaded file with an empty packet counts as opened: the rows carry the item names with no
// values, and the full view gets a placeholder element instead of staying unwritten.
TEST_F(MetadataWorkflowTest, FileWithoutPacketShowsEmptyRowsAndNoneMetadata) {
  workflow_->OpenFiles({AddPdf("a.pdf", {1, ""})});

  ASSERT_EQ(view_.rows.size(), 13u);
  for (int i = 0; i < kSummaryItemCount; ++i) {
    EXPECT_EQ(view_.rows[i].ItemName, SummaryItems[i].ItemName) << "row " << i;
    EXPECT_EQ(view_.rows[i].ItemValue, "") << "row " << i;
  }
  EXPECT_EQ(ReadFile(FullViewPath()), "<none-metadata/>");
}

// The bad file becomes current although it did not load, so the remove that follows is aimed at it
// and must fail without writing.
TEST_F(MetadataWorkflowTest, FileNotLoadedShowsTheMessageAndIsNeverSavedOver) {
  const struct {
    const char* comment;
    // Just 1 counts as loaded. The answer 2 is not zero, so a plain test for non-zero would let
    // that file through.
    int load_answer;
  } cases[] = {{"not a PDF", 0}, {"page tree root out of reach", 2}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Opened anew in each case, so that there are rows to blank and a full view to keep.
    workflow_->OpenFiles({AddPdf("good.pdf", {1, Packet("Good")})});
    const std::string bad = AddPdf("bad.pdf", {cases[i].load_answer, Packet("Bad")});
    view_.log.clear();

    workflow_->OpenFiles({bad});
    workflow_->RemoveMetadata();

    // Both steps are in one log: the first four entries belong to the open, the last three to the
    // remove. Each message comes before the "close" of its own step.
    EXPECT_EQ(view_.log,
              (std::vector<std::string>{"wait", "progress 1/1",
                                        "message Can't get metadata information!", "close", "wait",
                                        "message Clear Metadata Information Error!", "close"}))
        << "case " << i << ": " << cases[i].comment;
    EXPECT_EQ(workflow_->CurrentFileName(), bad) << "case " << i;
    EXPECT_EQ(view_.rows, std::vector<SummaryRow>(13)) << "case " << i;
    // A failed load blanks the rows but does not touch the full view, which still holds the packet
    // of the file before.
    EXPECT_EQ(ReadFile(FullViewPath()), Cleaned("Good")) << "case " << i;
    EXPECT_EQ(ReadFile(bad), "original") << "case " << i;
  }
}

TEST_F(MetadataWorkflowTest, PacketIsShownInUtf8WithoutLineBreaks) {
  // FF FE is the byte order mark of little-endian UTF-16.
  std::string utf16 = "\xFF\xFE";
  // Latin-1 codes equal the first 256 Unicode code points, so a zero byte after each character
  // makes valid UTF-16: E9 becomes E9 00, which is U+00E9 and comes out in UTF-8 as C3 A9.
  for (char c : Packet("\xE9")) utf16 += std::string{c, '\0'};
  const struct {
    const char* comment;
    std::string packet;
    std::string shown;
    std::string producer;
  } cases[] = {
      {"CR, LF and tabs between tags and attributes", Packet("P"), Cleaned("P"), "P"},
      {"UTF-16 with Latin-1 letters", utf16, Cleaned("\xC3\xA9"), "\xC3\xA9"},
      {"blanks around a packet without breaks", "  " + Cleaned("P") + " ", Cleaned("P"), "P"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    workflow_->OpenFiles({AddPdf("a.pdf", {1, cases[i].packet})});
    EXPECT_EQ(ReadFile(FullViewPath()), cases[i].shown) << "case " << i << ": " << cases[i].comment;
    EXPECT_EQ(view_.rows.at(0).ItemValue, cases[i].producer) << "case " << i;
  }
}

TEST_F(MetadataWorkflowTest, ErrorInAnOpenEndsTheBatchAndIsReportedAfterIt) {
  // The inner element is left open when the outer one closes, so the load succeeds and the parser
  // is what fails.
  const std::string bad = AddPdf("bad.pdf", {1, "<x:xmpmeta><rdf:RDF></x:xmpmeta>"});
  const std::string next = AddPdf("next.pdf", {1, Packet("Next")});

  workflow_->OpenFiles({bad, next});

  // Two files were given, but the second is not loaded once the first has thrown the batch off.
  EXPECT_EQ(Loads(), (std::vector<std::string>{bad}));
  ASSERT_EQ(view_.log.size(), 4u);
  // The log is wait, progress, close, error: the wait window must be gone before the error is
  // shown, unlike the message for a failed load, which comes before the close.
  EXPECT_EQ(view_.log[2], "close");
  EXPECT_TRUE(view_.log[3].starts_with("error The XMP metadata is not well-formed XML: "))
      << view_.log[3];
  EXPECT_EQ(view_.suspended, 0);
  EXPECT_EQ(workflow_->CurrentFileName(), bad);
  // The parse error comes before any full view is written, so not even the cache file exists.
  EXPECT_FALSE(std::filesystem::exists(FullViewPath()));
}

// A packet too large to read: the open ends with the error, and the remove writes
// nothing and says why beside its error message.
TEST_F(MetadataWorkflowTest, PacketTooLargeIsRefusedInOpenAndRemove) {
  FakeEngine::File huge{1, Packet("Huge")};
  // The load itself still succeeds; it is the reading of the packet that is refused, in the open
  // and again in the remove.
  huge.packet_too_large = true;
  const std::string file = AddPdf("huge.pdf", huge);

  workflow_->OpenFiles({file});
  ASSERT_FALSE(view_.log.empty());
  EXPECT_EQ(view_.log.back(), "error " + std::string(kXmpTooLargeMessage));
  EXPECT_FALSE(std::filesystem::exists(FullViewPath()));

  view_.log.clear();
  EXPECT_EQ(workflow_->RemoveMetadata(), RemoveOutcome::kFailed);
  // In a remove the reason follows the general failure message and both come before the close,
  // whereas in an open it arrives as an error after it.
  EXPECT_EQ(view_.log, (std::vector<std::string>{"wait", "message Clear Metadata Information Error!",
                                                  "message " + std::string(kXmpTooLargeMessage),
                                                  "close"}));
  EXPECT_EQ(ReadFile(file), "original");
}

TEST_F(MetadataWorkflowTest, FullViewThatCannotBeWrittenEndsTheBatch) {
  // A regular file named "cache" makes the folder below it impossible to create, for root as well,
  // so this does not depend on who runs the test.
  std::ofstream(dir_ + "/cache") << "a file where the folder should be";
  workflow_->OpenFiles({AddPdf("a.pdf", {1, Packet("A")}), AddPdf("b.pdf")});

  // The first file loads and fails at writing its full view; the second is not reached.
  EXPECT_EQ(Loads().size(), 1u);
  ASSERT_FALSE(view_.log.empty());
  EXPECT_TRUE(view_.log.back().starts_with("error cannot create " + dir_ + "/cache"))
      << view_.log.back();
}

// Each case removes from a fresh file and checks outcome, messages, content and mode together.
// "saved:" is what the fake engine writes, so that text tells which of the two paths was written.
TEST_F(MetadataWorkflowTest, RemoveOutcomes) {
  const struct {
    const char* comment;
    // In the rows below the braces give the load answer, the packet, the answer to changing the
    // metadata and whether the save works. The packet "x" is not XML, and a plain remove still
    // finishes on it.
    FakeEngine::File file;
    int mode;
    bool to_output;
    bool finished;
    const char* content;  // of the file removed from afterwards
    int mode_after;
  } cases[] = {
      {"plain file", {1, Packet("P")}, 0644, false, true, "saved:", 0644},
      {"read-only file: its mode is kept", {1, "x"}, 0444, false, true, "saved:", 0444},
      {"written to an output file", {1, "x"}, 0644, true, true, "original", 0644},
      {"metadata cannot be changed: nothing written",
       {1, "x", 0},
       0444,
       false,
       false,
       "original",
       0444},
      {"save fails: the mode is untouched", {1, "x", 1, false}, 0444, false, false, "original",
       0444},
      {"page tree root out of reach", {2, "x"}, 0644, false, false, "original", 0644},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string file = AddPdf("file.pdf", cases[i].file);
    const std::string output = dir_ + "/out.pdf";
    std::filesystem::remove(output);
    ::chmod(file.c_str(), cases[i].mode);
    // The file is made current without being opened, so the remove has to do its own load.
    workflow_->SetCurrentFileName(file);
    // Puts 13 rows in the view before the remove, which a success takes away and a failure leaves.
    workflow_->ResetSummary();
    view_.log.clear();

    const RemoveOutcome outcome = workflow_->RemoveMetadata(cases[i].to_output ? output : "");

    const std::string message = cases[i].finished ? "message Clear Metadata Information Finished!"
                                                  : "message Clear Metadata Information Error!";
    const std::string at = "case " + std::to_string(i) + ": " + cases[i].comment;
    EXPECT_EQ(outcome, cases[i].finished ? RemoveOutcome::kFinished : RemoveOutcome::kFailed) << at;
    EXPECT_EQ(view_.log, (std::vector<std::string>{"wait", message, "close"})) << at;
    EXPECT_EQ(ReadFile(file), cases[i].content) << at;
    EXPECT_EQ(ModeOf(file), cases[i].mode_after) << at;
    // Without an output name out.pdf must not appear; it was deleted at the start of the case and
    // then reads as empty text.
    EXPECT_EQ(ReadFile(output), cases[i].to_output ? "saved:" : "") << at;
    EXPECT_EQ(view_.rows.size(), cases[i].finished ? 0u : 13u) << at;
    // Success clears the current file even when the result went to another file; after a failure
    // the name stays, so the user can try again.
    EXPECT_EQ(workflow_->CurrentFileName(), cases[i].finished ? "" : file) << at;
    EXPECT_EQ(engine_->live_documents, 0) << at;
    // With no current file left, a second remove does nothing at all.
    if (cases[i].finished) {
      view_.log.clear();
      EXPECT_EQ(workflow_->RemoveMetadata(), RemoveOutcome::kNothingToDo) << at;
      EXPECT_TRUE(view_.log.empty()) << at;
    }
  }
}

// One load gives the summary and the inventory; a date among the information entries
// is shown like the XMP dates, other values as they are.
TEST_F(MetadataWorkflowTest, OpenShowsTheInventory) {
  // Dates are shown in local time, so the zone is pinned: 03:04:05 at one hour ahead of UTC
  // becomes 02:04:05.
  const testing::ScopedTimeZone zone("UTC0");
  FakeEngine::File file{1, Packet("P")};
  file.information = {{"Title", "Zo\xC3\xAB", true},
                      {"CreationDate", "D:20240102030405+01'00'", true},
                      {"Trapped", "/False", false}};
  file.findings = {{"piece-info", "page 1", "1 entry"}};
  const std::string a = AddPdf("a.pdf", file);
  workflow_->OpenFiles({a});

  EXPECT_EQ(Loads(), (std::vector<std::string>{a}));
  EXPECT_EQ(view_.inventory.information,
            (std::vector<SummaryRow>{{"Title", "Zo\xC3\xAB"},
                                     {"CreationDate", "2024-01-02 02:04:05"},
                                     {"Trapped", "/False"}}));
  // One finding for the packet, three for the information entries and one from the engine's own
  // list make five, in that order, which puts piece-info at index 4.
  ASSERT_EQ(view_.inventory.findings.size(), 5u);
  EXPECT_EQ(view_.inventory.findings[0].kind, "xmp");
  EXPECT_EQ(view_.inventory.findings[1].detail, "Title: Zo\xC3\xAB");
  EXPECT_EQ(view_.inventory.findings[4].kind, "piece-info");

  // A batch blanks what an earlier file showed, as it blanks the rows.
  workflow_->OpenFiles({AddPdf("gone.pdf", {0, ""})});
  EXPECT_TRUE(view_.inventory.information.empty());
  EXPECT_TRUE(view_.inventory.findings.empty());
}

// The plain remove empties the packet and stamps /ModDate; --all removes every kind and
// stamps nothing. Each written file is checked for the kinds that went, and a packet
// that claims PDF/A keeps its claims; after a plain remove it also agrees with the
// information dictionary, whose /ModDate the remove sets to the moment the packet names.
TEST_F(MetadataWorkflowTest, RemoveModes) {
  // The creator is here to be lost: after a remove the part and conformance claims must still
  // stand while the name "Me" is gone.
  const std::string pdfa =
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
      "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
      "xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/' xmlns:dc='http://purl.org/dc/elements/1.1/' "
      "pdfaid:part='2' pdfaid:conformance='B'><dc:creator>Me</dc:creator></rdf:Description>"
      "</rdf:RDF></x:xmpmeta>";
  // The fake file yields four findings: xmp, info, piece-info and the embedded file. With the
  // embedded file counted apart, removed and left add up to three in each row, as 1 + 2 or 3 + 0.
  const struct {
    const char* comment;
    std::string packet;
    bool all;
    bool stamp;
    // A packet with claims is rewritten, not dropped, so "xmp" must not be among the kinds the
    // save checks as absent, though the report still counts it as removed.
    std::vector<std::string> absent;
    size_t removed, left;
    bool claims;
    bool agrees;  // the packet holds /Info's Author and the /ModDate set
  } cases[] = {
      {"plain", Packet("P"), false, true, {"xmp"}, 1, 2, false, false},
      {"all", Packet("P"), true, false, {"xmp", "info", "piece-info"}, 3, 0, false, false},
      {"plain, PDF/A", pdfa, false, false, {}, 1, 2, true, true},
      {"all, PDF/A", pdfa, true, false, {"info", "piece-info"}, 3, 0, true, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    FakeEngine::File file{1, cases[i].packet};
    file.information = {{"Author", "A", true}};
    // Marked kNever, the embedded file stays even when all is asked for; that is the extra one in
    // the check of report.left.
    file.findings = {{"piece-info", "page 1", "1 entry"}, {"embedded-file", "names", "x.txt",
                                                          Removal::kNever}};
    const std::string a = AddPdf("a.pdf", file);
    workflow_->SetCurrentFileName(a);
    engine_->calls.clear();
    RemoveRequest request;
    request.all = cases[i].all;
    ASSERT_EQ(workflow_->RemoveMetadata("", request), RemoveOutcome::kFinished) << i;
    const std::string at = std::string("case ") + cases[i].comment;
    // False for the plain PDF/A case as well: there the workflow sets /ModDate itself, so that the
    // packet can name the same moment, and a stamp made by the save could differ from it.
    EXPECT_EQ(engine_->last_save.stamp_mod_date, cases[i].stamp) << at;
    EXPECT_TRUE(engine_->last_save.verify) << at;
    EXPECT_EQ(engine_->last_save.absent_kinds, cases[i].absent) << at;
    const RemoveReport& report = view_.last_report;
    EXPECT_EQ(report.removed.size(), cases[i].removed) << at;
    EXPECT_EQ(report.left.size(), cases[i].left + 1) << at << ": the embedded file stays";
    EXPECT_EQ(report.claims_kept, cases[i].claims) << at;
    // The claims are searched for in double quotes while the source has single ones, so the match
    // can only come from a packet written anew.
    const bool claims_set = std::any_of(engine_->calls.begin(), engine_->calls.end(), [](auto& c) {
      return c.starts_with("set ") && c.find("pdfaid:part=\"2\" pdfaid:conformance=\"B\"") !=
                                          std::string::npos && c.find(">Me<") == std::string::npos;
    });
    EXPECT_EQ(claims_set, cases[i].claims) << at;
    const auto set = std::find_if(engine_->calls.begin(), engine_->calls.end(),
                                  [](auto& c) { return c.starts_with("set "); });
    const auto stamped = std::find_if(engine_->calls.begin(), engine_->calls.end(),
                                      [](auto& c) { return c.starts_with("info ModDate=D:"); });
    // With no "set" call the text is empty, and the searches below then find nothing instead of
    // reading past the end of the calls.
    const std::string packet = set != engine_->calls.end() ? *set : std::string();
    // An ASSERT, because the block below dereferences stamped when the case expects agreement.
    ASSERT_EQ(stamped != engine_->calls.end(), cases[i].agrees) << at;
    EXPECT_EQ(packet.find("<rdf:li>A</rdf:li>") != std::string::npos, cases[i].agrees) << at;
    if (cases[i].agrees) {
      const std::string stamp = stamped->substr(std::string("info ModDate=").size());
      // The expected date is converted from the recorded stamp, not taken from the clock, so a
      // slow run cannot fail. A stamp that does not convert becomes "?", which the packet will not
      // match.
      const std::string modified = XmpDateFromPdf(stamp).value_or("?");
      EXPECT_NE(packet.find("xmp:ModifyDate=\"" + modified + "\""), std::string::npos) << packet;
      EXPECT_NE(packet.find("xmp:MetadataDate=\"" + modified + "\""), std::string::npos) << packet;
    }
    EXPECT_EQ(std::count(engine_->calls.begin(), engine_->calls.end(), "remove all"),
              cases[i].all ? 1 : 0)
        << at;
  }
}

// What the user must know after a remove comes beside the message: other names of
// the file still hold the old content, the file now belongs to someone else.
TEST_F(MetadataWorkflowTest, RemoveNotesOtherNamesAndALostOwner) {
  const std::string finished = "message Clear Metadata Information Finished!";
  const std::string otherNames = "message " + std::string(kOtherLinksNote);
  // The fake engine writes in place: the group the note names as kept is the file's.
  const std::string ownerLost = "message " + std::string(kGroupKeptNote);
  // All four combinations of a second name and a lost owner; the last row fixes the order of the
  // two notes when both apply.
  const struct {
    bool linked;
    bool ownerKept;
    std::vector<std::string> log;
  } cases[] = {
      {false, true, {"wait", finished, "close"}},
      {true, true, {"wait", finished, otherNames, "close"}},
      {false, false, {"wait", finished, ownerLost, "close"}},
      {true, false, {"wait", finished, otherNames, ownerLost, "close"}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    FakeEngine::File loaded{1, Packet("P")};
    loaded.owner_kept = cases[i].ownerKept;
    // A name of its own for each row: AddPdf does not delete the ".link" file, and making the same
    // hard link a second time would throw.
    const std::string file = AddPdf("file" + std::to_string(i) + ".pdf", loaded);
    // The second name raises the file's link count to two, the state the note about other names is
    // for.
    if (cases[i].linked) std::filesystem::create_hard_link(file, file + ".link");
    workflow_->SetCurrentFileName(file);
    view_.log.clear();
    EXPECT_EQ(workflow_->RemoveMetadata(), RemoveOutcome::kFinished) << "row " << i;
    EXPECT_EQ(view_.log, cases[i].log) << "row " << i;
  }
}

// An output that names a read-only folder is refused by the save; the folder stays
// as it was.
TEST_F(MetadataWorkflowTest, OutputFolderKeepsItsMode) {
  const std::string folder = dir_ + "/out";
  std::filesystem::create_directory(folder);
  ::chmod(folder.c_str(), 0555);
  // The input is a good file, so the failure can only come from the output name.
  workflow_->SetCurrentFileName(AddPdf("file.pdf", {1, Packet("P")}));
  EXPECT_EQ(workflow_->RemoveMetadata(folder), RemoveOutcome::kFailed);
  EXPECT_EQ(ModeOf(folder), 0555);
  ::chmod(folder.c_str(), 0755);
}

TEST_F(MetadataWorkflowTest, RemoveWithoutFileDoesNothing) {
  // With no current file the answer comes before the wait window is shown and before the engine is
  // called.
  EXPECT_EQ(workflow_->RemoveMetadata(), RemoveOutcome::kNothingToDo);
  EXPECT_TRUE(view_.log.empty());
  EXPECT_TRUE(engine_->calls.empty());
}

// The packet of the committed sample, taken from the file as it is stored there
// (uncompressed), fills every row.
TEST_F(MetadataWorkflowTest, SamplePacketFillsEveryRow) {
  // The data folder lies two levels below the source root, and the samples are found from there.
  const std::filesystem::path source_dir =
      std::filesystem::path(OSTRINEL_TEST_DATA_DIR).parent_path().parent_path();
  const std::string pdf = ReadFile(source_dir / "samples" / "sample.pdf");
  const std::string end_marker = "<?xpacket end=\"w\"?>";
  const std::size_t begin = pdf.find("<?xpacket begin=");
  const std::size_t end = pdf.find(end_marker);
  // Without these checks a missing marker would make substr throw, or cut out the wrong stretch,
  // instead of failing with a clear cause.
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  // The end marker's own length is added so that the packet keeps its closing instruction.
  workflow_->OpenFiles(
      {AddPdf("sample.pdf", {1, pdf.substr(begin, end + end_marker.size() - begin)})});

  ASSERT_EQ(view_.rows.size(), 13u);
  for (int i = 0; i < kSummaryItemCount; ++i) {
    EXPECT_NE(view_.rows[i].ItemValue, "") << "row " << i;
  }
  // Two rows are compared by value, since rows that are filled but swapped would pass the loop
  // above.
  EXPECT_EQ(view_.rows[10].ItemValue, "Ostrinel sample");
  EXPECT_EQ(view_.rows[11].ItemValue, "Ada Example");
  EXPECT_EQ(view_.log, (std::vector<std::string>{"wait", "progress 1/1", "close"}));
}

TEST_F(MetadataWorkflowTest, DocumentsAreReleasedAfterEachOpen) {
  const std::string a = AddPdf("a.pdf", {1, ""});
  // Many rounds through one workflow: a document kept past its open would push the highest count
  // above 1 and leave live ones at the end.
  for (int i = 0; i < 1000; ++i) workflow_->OpenPdfFile(a);
  EXPECT_EQ(Loads().size(), 1000u);
  EXPECT_EQ(engine_->most_live_documents, 1);
  EXPECT_EQ(engine_->live_documents, 0);
}

// A file that needs a password: the view is asked, again after a wrong one, and the
// password stays with the engine for the later loads of the open and for the remove.
TEST_F(MetadataWorkflowTest, PasswordIsAskedForUntilGivenRightOrRefused) {
  using Answer = WorkflowView::PasswordAnswer;
  const std::string a = AddPdf("a.pdf", {1, Packet("A")});
  engine_->passwords[a] = "right";
  // The view hands out these answers in turn; the log marks the question after a wrong password
  // with "again".
  view_.password_answers = {{Answer::kGiven, "wrong"}, {Answer::kGiven, "right"}};

  workflow_->OpenFiles({a});

  EXPECT_EQ(view_.log, (std::vector<std::string>{"wait", "progress 1/1", "password " + a,
                                                 "password " + a + " again", "close"}));
  EXPECT_EQ(view_.rows[0].ItemValue, "A");
  view_.log.clear();
  EXPECT_EQ(workflow_->RemoveMetadata(), RemoveOutcome::kFinished) << "no second question";
  EXPECT_EQ(view_.log,
            (std::vector<std::string>{"wait", "message Clear Metadata Information Finished!",
                                      "close"}));

  // The answers serve the open, then the remove that follows it.
  const std::string needed = "message This file needs a password!";
  const std::string wrong = "message The password is wrong!";
  struct Case {
    const char* label;
    std::vector<std::pair<Answer, std::string>> answers;
    std::vector<std::string> messages;  // of the open and the remove
  };
  // An open stops after three wrong answers. In the third row that leaves "4" for the remove,
  // which then reports a wrong password; had the open used it up, the remove would report that one
  // is needed, as in the second row.
  const Case cases[] = {
      {"nobody to ask", {}, {needed, needed}},
      {"wrong, then nothing more", {{Answer::kGiven, "no"}}, {wrong, needed}},
      {"three wrong ones, then one more for the remove",
       {{Answer::kGiven, "1"}, {Answer::kGiven, "2"}, {Answer::kGiven, "3"}, {Answer::kGiven, "4"}},
       {wrong, wrong}},
      {"cancelled: no message", {{Answer::kCancelled, ""}}, {needed}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // A new name for each row, so nothing the engine learned about one file can serve the next.
    const std::string b = AddPdf("b" + std::to_string(i) + ".pdf", {1, Packet("B")});
    engine_->passwords[b] = "other";
    // Reopens a, whose password the engine already has. The rows were emptied by the successful
    // remove above, and the checks below need a row 0 to compare.
    workflow_->OpenFiles({a});
    // Set after a is opened and before b is, so the whole list goes to b.
    view_.password_answers = cases[i].answers;
    view_.log.clear();
    const std::vector<SummaryRow> rowsBefore = view_.rows;

    const OpenResult result = workflow_->OpenPdfFile(b);
    workflow_->SetCurrentFileName(b);
    EXPECT_EQ(workflow_->RemoveMetadata(), RemoveOutcome::kFailed) << "row " << i;

    std::vector<std::string> messages;
    for (const std::string& entry : view_.log) {
      // The questions are left out here because their number differs from row to row. A remove
      // that fails for want of a password shows just the password message, without the general
      // error.
      if (entry.starts_with("message")) messages.push_back(entry);
    }
    EXPECT_EQ(messages, cases[i].messages) << "row " << i << " (" << cases[i].label << ")";
    // A single message is the remove's own, meaning the open said nothing, as it does when
    // cancelled; two mean the open reported its failure.
    EXPECT_EQ(result.outcome, cases[i].messages.size() == 1 ? OpenResult::kCancelled
                                                            : OpenResult::kNotLoaded)
        << "row " << i;
    // OpenPdfFile alone does not blank the rows on failure, and neither does the failed remove.
    EXPECT_EQ(view_.rows[0].ItemValue, rowsBefore[0].ItemValue) << "row " << i;
    EXPECT_EQ(ReadFile(b), "original") << "row " << i;
  }
}

// A batch cancelled at its password question leaves rows and current file as they were.
TEST_F(MetadataWorkflowTest, CancelledPasswordLeavesThingsAsTheyWere) {
  const std::string a = AddPdf("a.pdf", {1, Packet("A")});
  const std::string b = AddPdf("b.pdf", {1, Packet("B")});
  engine_->passwords[b] = "right";
  workflow_->OpenFiles({a});
  view_.password_answers = {{WorkflowView::PasswordAnswer::kCancelled, ""}};
  view_.log.clear();

  workflow_->OpenFiles({b});

  // The batch ends with its close and no message, since the user already knows.
  EXPECT_EQ(view_.log, (std::vector<std::string>{"wait", "progress 1/1", "password " + b,
                                                 "close"}));
  EXPECT_EQ(workflow_->CurrentFileName(), a);
  EXPECT_EQ(view_.file_name_box, a);
  EXPECT_EQ(view_.rows[0].ItemValue, "A");
}

// What a load mended is shown once per open and once per remove.
TEST_F(MetadataWorkflowTest, LoadNotesAreShownOncePerOpenAndRemove) {
  // The remove loads the file again and so meets the same note again. It is shown after "wait" and
  // before the result, once in each step.
  const std::string a = AddPdf("a.pdf", {1, Packet("A")});
  engine_->notes[a] = {"repaired: x"};
  workflow_->OpenFiles({a});
  workflow_->RemoveMetadata();
  EXPECT_EQ(view_.log, (std::vector<std::string>{
                           "wait", "progress 1/1", "note repaired: x", "close", "wait",
                           "note repaired: x", "message Clear Metadata Information Finished!",
                           "close"}));
}

}  // namespace
}  // namespace ostrinel
