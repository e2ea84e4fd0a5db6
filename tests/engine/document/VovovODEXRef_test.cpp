#include "document/VovovODEXRef.h"

#include <gtest/gtest.h>

#include <array>

#include "helpers/Deflate.h"
#include "helpers/TinyPdf.h"

namespace ostrinel {
namespace {

using ostrinel::test::Deflate;
using ostrinel::test::StreamEntry;
using ostrinel::test::TableEntry;
using ostrinel::test::TinyPdf;

// Everything a reader reports, as text: entries "number:first:type:second",
// trailers as "T" and their text, sections "S<offset>".
struct Recorder {
  std::vector<std::string> entries;
  std::vector<std::string> trailers;
  std::vector<int64_t> sections;
  std::vector<int64_t> counts;

  bool Read(const std::string& file, int64_t offset) {
    TPDFXRefReader reader(file);
    Attach(reader);
    return reader.ReadSection(offset);
  }
  bool ReadFile(const std::string& file) {
    TPDFXRefReader reader(file);
    Attach(reader);
    return reader.ReadSection(reader.FindStartXRef());
  }
  void Attach(TPDFXRefReader& reader) {
    reader.OnEntry = [this](int32_t n, int64_t first, char type, int32_t second) {
      entries.push_back(std::to_string(n) + ":" + std::to_string(first) + ":" + type + ":" +
                        std::to_string(second));
    };
    reader.OnTrailer = [this](const std::string& text) { trailers.push_back(text); };
    reader.OnSection = [this](int64_t offset) { sections.push_back(offset); };
    reader.OnEntryCount = [this](int64_t count) { counts.push_back(count); };
  }
};

using Entries = std::vector<std::string>;

TEST(FindStartXRefTest, TakesTheLastPositiveNumberBeforeTheLastEof) {
  const std::string body = "%PDF-1.4\n1 0 obj\nnull\nendobj\n";
  struct Case {
    std::string file;
    int64_t expected;
  } cases[] = {
      {body + "startxref\n1234\n%%EOF\n", 1234},
      // Several kilobytes after the last "%%EOF" are tolerated.
      {body + "startxref\n1234\n%%EOF\n" + std::string(5000, 'x'), 1234},
      // An earlier "%%EOF" and "startxref" belong to an older revision.
      {body + "startxref\n99\n%%EOF\nstartxref\n1234\n%%EOF\n", 1234},
      // A blank and a comment after the number.
      {body + "startxref\n1234 % comment\n%%EOF", 1234},
      // Lines of 0 or text give way to the last positive number.
      {body + "startxref\n77\n0\nabc\n%%EOF", 77},
      {body + "startxref\n0\n%%EOF", 0},
      // Only the final "%%EOF" is missing: the newest "startxref" is read.
      {body + "startxref\n1234\n", 1234},
      {body + "startxref\n99\n%%EOF\nstartxref\n1234\n", 1234},
      // A "startxref" whose number was cut off gives way to the one before.
      {body + "startxref\n99\n%%EOF\n2 0 obj\nnull\nendobj\nstartxref\n", 99},
      {body + "startxref\n", 0},
      // What follows a "startxref" without "%%EOF" beyond its line's bytes
      // does not belong to it.
      {body + "startxref\n" + std::string(80, ' ') + "1234\n", 0},
      {body + "1234\n%%EOF", 0},
      // A number past 32 bits.
      {body + "startxref\r\n5000000000\r\n%%EOF", 5000000000},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    TPDFXRefReader reader(cases[i].file);
    EXPECT_EQ(reader.FindStartXRef(), cases[i].expected) << "row " << i;
  }
}

// The end of the revision whose "startxref" is read: what lies beyond it is
// no part of any revision the table describes.
TEST(LastRevisionEndTest, EndsAfterTheEofThatClosesTheStartXRefRead) {
  const std::string body = "%PDF-1.4\n1 0 obj\nnull\nendobj\n";
  const std::string revision = body + "startxref\n1234\n%%EOF";
  const std::string older = body + "startxref\n99\n%%EOF";
  struct Case {
    std::string file;
    int64_t expected;
  } cases[] = {
      {revision, static_cast<int64_t>(revision.size())},
      {revision + "\r\n" + std::string(100, 'x'), static_cast<int64_t>(revision.size())},
      // A newer revision cut before its "startxref": the older one ends at its
      // "%%EOF".
      {older + "\n2 0 obj\nnull\nendobj\nxref\n", static_cast<int64_t>(older.size())},
      {older + "\n2 0 obj\nnull\nendobj\nstartxref\n", static_cast<int64_t>(older.size())},
      // Only the "%%EOF" missing: the revision ends with the bytes read for
      // the number.
      {body + "startxref\n1234\n", static_cast<int64_t>(body.size() + 15)},
      {body, -1},
      {body + "startxref\n0\n", -1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    TPDFXRefReader reader(cases[i].file);
    EXPECT_EQ(reader.LastRevisionEnd(), cases[i].expected) << "row " << i;
  }
}

TEST(ReadBlockTest, CutsAtBothEnds) {
  const std::string source = "0123456789";
  TPDFXRefReader reader(source);
  EXPECT_EQ(reader.ReadBlock(-5, 3), "012");
  EXPECT_EQ(reader.ReadBlock(8, 10), "89");
  EXPECT_EQ(reader.ReadBlock(10, 1), "");
  EXPECT_EQ(reader.ReadBlock(2, -1), "");
}

TEST(ReadSectionTest, ReadsClassicTablesInEveryEntryForm) {
  const std::string trailer = "trailer\n<< /Size 3 >>\n";
  struct Case {
    const char* shows;
    std::string table;
    Entries expected;
    size_t entryBytes;  // the bytes of the entries and the blanks after them
  } cases[] = {
      {"xref-20-byte-entries",
       "xref\n0 3\n" + TableEntry(0, 65535, 'f') + TableEntry(17, 0, 'n') + TableEntry(81, 2, 'n'),
       {"0:0:f:65535", "1:17:n:0", "2:81:n:2"},
       60},
      {"xref-19-byte-entries-lf",
       "xref\n0 3\n" + TableEntry(0, 65535, 'f', "\n") + TableEntry(17, 0, 'n', "\n") +
           TableEntry(81, 2, 'n', "\n"),
       {"0:0:f:65535", "1:17:n:0", "2:81:n:2"},
       57},
      {"xref-19-byte-entries-cr",
       "xref\r0 2\r" + TableEntry(0, 65535, 'f', "\r") + TableEntry(17, 0, 'n', "\r"),
       {"0:0:f:65535", "1:17:n:0"},
       38},
      {"xref-two-subsections",
       "xref\n0 1\n" + TableEntry(0, 65535, 'f') + "5 2\n" + TableEntry(300, 0, 'n') +
           TableEntry(400, 1, 'n'),
       {"0:0:f:65535", "5:300:n:0", "6:400:n:1"},
       60},
      // A count of 0 ends the subsections.
      {"xref-empty-subsection", "xref\n0 0\n", {}, 0},
      // Offsets above 32 bits.
      {"xref-offset-past-4-gib",
       "xref\n7 1\n" + TableEntry(6000000000, 0, 'n'),
       {"7:6000000000:n:0"},
       20},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string file = "%PDF-1.4\n" + cases[i].table + trailer;
    Recorder recorder;
    EXPECT_TRUE(recorder.Read(file, 9)) << cases[i].shows;
    EXPECT_EQ(recorder.entries, cases[i].expected) << cases[i].shows;
    ASSERT_EQ(recorder.trailers.size(), 1u) << cases[i].shows;
    EXPECT_EQ(recorder.trailers[0], "<<\n/Size 3\n>>\n") << cases[i].shows;
    // A reader after the sections alone passes the same entries over, and
    // the bytes they take.
    TPDFXRefReader passing(file);
    size_t passed = 0, bytes = 0;
    passing.OnEntryPassed = [&](size_t entryBytes) {
      ++passed;
      bytes += entryBytes;
    };
    EXPECT_TRUE(passing.ReadSection(9)) << cases[i].shows;
    EXPECT_EQ(passed, cases[i].expected.size()) << cases[i].shows;
    EXPECT_EQ(bytes, cases[i].entryBytes) << cases[i].shows;
  }
}

TEST(ReadSectionTest, FindsTheKeywordNearTheOffset) {
  const std::string head = std::string(40, ' ');
  const std::string file = head + "xref\n0 1\n" + TableEntry(0, 65535, 'f') + "trailer\n<< >>\n";
  struct Case {
    int64_t offset;
    bool read;
  } cases[] = {
      {40, true}, {30, true}, {14, true}, {13, false}, {42, true}, {50, true}, {51, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    Recorder recorder;
    EXPECT_EQ(recorder.Read(file, cases[i].offset), cases[i].read) << "row " << i;
  }
  // The "xref" of "startxref" starts no table.
  Recorder recorder;
  EXPECT_FALSE(recorder.Read("startxref\n0\n%%EOF\n", 0));
}

TEST(ReadSectionTest, RefusesBrokenTables) {
  const char* cases[] = {
      // No digit in the subsection header.
      "xref\nabcdefghijklmnopqrstuvwxyz\n",
      // No "trailer" after the entries.
      "xref\n0 0\n",
      // A trailer without a dictionary.
      "xref\n0 0\ntrailer\n[1 2]\n<< >>",
      "xref\n0 0\ntrailer\n/Size 3\n",
      // A count larger than the table: the trailer is read as entries.
      "xref\n0 9\n0000000000 65535 f\r\ntrailer\n<< /Size 1 >>\n",
  };
  for (const char* table : cases) {
    Recorder recorder;
    EXPECT_FALSE(recorder.Read(std::string("%PDF-1.4\n") + table, 9)) << table;
    EXPECT_EQ(recorder.sections, (std::vector<int64_t>{9, -9})) << table;
  }
}

// A stream of entries with /W [1 2 1].
std::string Entries121(const std::vector<std::array<uint64_t, 3>>& rows) {
  std::string bytes;
  for (const auto& row : rows) bytes += StreamEntry({{row[0], 1}, {row[1], 2}, {row[2], 1}});
  return bytes;
}

// Before its entries, a table announces how many may follow: its count, or
// fewer when its bytes cannot hold that many (a count meant to make the
// receiver reserve gigabytes).
TEST(ReadSectionTest, AnnouncesAtMostTheEntriesItsBytesHold) {
  const std::string trailer = "trailer\n<< /Size 3 >>\n";
  const std::string two = TableEntry(0, 65535, 'f') + TableEntry(17, 0, 'n');
  struct Case {
    const char* shows;
    std::string table;
    std::vector<int64_t> expected;
  } cases[] = {
      {"count", "xref\n0 2\n" + two, {2}},
      {"two subsections",
       "xref\n0 1\n" + TableEntry(0, 65535, 'f') + "5 1\n" + TableEntry(9, 0, 'n'),
       {1, 1}},
      // 40 bytes of entries and 22 of trailer hold at most 3 entries.
      {"count past the file's end", "xref\n0 2000000000\n" + two, {3}},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    recorder.Read("%PDF-1.4\n" + c.table + trailer, 9);
    EXPECT_EQ(recorder.counts, c.expected) << c.shows;
  }
}

TEST(ReadSectionTest, ReadsCrossReferenceStreams) {
  const std::string three = Entries121({{0, 0, 255}, {1, 300, 0}, {2, 7, 4}});
  // PNG Up rows of one entry each, after their filter-type byte: the second
  // row holds the difference to the first.
  const std::string upRows("\x02\x01\x00\x01\x00\x02\x01\x02\x57\x00", 10);
  struct Case {
    const char* shows;
    std::string dict;
    std::string data;
    Entries expected;
  } cases[] = {
      {"xrefstm-without-index", "/Size 3 /W [1 2 1]", three, {"0:0:f:255", "1:300:n:0", "2:7:c:4"}},
      {"xrefstm-with-index",
       "/Size 9 /W [1 2 1] /Index [4 1 7 2]",
       three,
       {"4:0:f:255", "7:300:n:0", "8:7:c:4"}},
      // Without a type field every entry is in use, generation 0.
      {"xrefstm-w-0-2-0",
       "/Size 2 /W [0 2 0]",
       StreamEntry({{17, 2}, {90, 2}}),
       {"0:17:n:0", "1:90:n:0"}},
      // Type 3 consumes its width; the entry after it is read right.
      {"xrefstm-unknown-type",
       "/Size 2 /W [1 2 1]",
       Entries121({{3, 9, 9}, {1, 500, 0}}),
       {"0:0: :0", "1:500:n:0"}},
      {"xrefstm-flate",
       "/Size 3 /W [1 2 1] /Filter /FlateDecode",
       Deflate(three),
       {"0:0:f:255", "1:300:n:0", "2:7:c:4"}},
      {"xrefstm-png-predictor",
       "/Size 2 /W [1 2 1] /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 4 >>",
       Deflate(upRows),
       {"0:1:n:0", "1:600:c:0"}},
      // An offset of 8 bytes.
      {"xrefstm-64-bit-offset",
       "/Size 1 /W [1 8 1]",
       StreamEntry({{1, 1}, {6000000000, 8}, {0, 1}}),
       {"0:6000000000:n:0"}},
      // Data shorter than the subsections: reading stops at its end.
      {"xrefstm-truncated-data",
       "/Size 5 /W [1 2 1]",
       three.substr(0, 9),
       {"0:0:f:255", "1:300:n:0"}},
      // Without /W nothing is read, but the section is.
      {"xrefstm-without-w", "/Size 3", three, {}},
      {"xrefstm-all-zero-widths", "/Size 3 /W [0 0 0]", three, {}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    TinyPdf pdf;
    int64_t at = pdf.XRefStream(5, cases[i].dict, cases[i].data);
    Recorder recorder;
    EXPECT_TRUE(recorder.Read(pdf.data, at)) << cases[i].shows;
    EXPECT_EQ(recorder.entries, cases[i].expected) << cases[i].shows;
    EXPECT_EQ(recorder.trailers.size(), 1u) << cases[i].shows;
  }
}

TEST(ReadSectionTest, StreamWithoutDataStillReportsItsDictionary) {
  const char* cases[] = {
      "<< /Type /XRef /Size 1 /W [1 2 1] /Length 4 >>\nendobj\n",
      "<< /Type /XRef /Size 1 /W [1 2 1] /Length 4 >>\nstream 1234\nendstream\n",
      "<< /Type /XRef /Size 1 /W [1 2 1] /Length 9 0 R >>\nstream\n1234\nendstream\n",
      "<< /Type /XRef /Size 1 /W [1 2 1] >>\nstream\n1234\nendstream\n",
  };
  for (const char* body : cases) {
    std::string file = std::string("%PDF-1.5\n5 0 obj\n") + body;
    Recorder recorder;
    EXPECT_TRUE(recorder.Read(file, 9)) << body;
    EXPECT_TRUE(recorder.entries.empty()) << body;
    EXPECT_EQ(recorder.trailers.size(), 1u) << body;
  }
}

TEST(ReadSectionTest, RefusesStreamsThatAreNoCrossReference) {
  const char* cases[] = {
      "<< /Type /ObjStm /Size 1 /W [1 2 1] /Length 0 >>\nstream\n\nendstream",
      "<< /Type /XRef /W [1 2 1] /Length 0 >>\nstream\n\nendstream",
      // A field wider than 8 bytes cannot be read.
      "<< /Type /XRef /Size 1 /W [1 9 1] /Length 0 >>\nstream\n\nendstream",
      "<< /Type /XRef /Size 1 /W [1 -2 1] /Length 0 >>\nstream\n\nendstream",
  };
  for (const char* body : cases) {
    Recorder recorder;
    EXPECT_FALSE(recorder.Read(std::string("%PDF-1.5\n5 0 obj\n") + body, 9)) << body;
    EXPECT_TRUE(recorder.trailers.empty()) << body;
  }
}

// Sections reported in order: the table, its /XRefStm stream, then /Prev.
TEST(ReadSectionTest, FollowsXRefStmBeforePrev) {
  TinyPdf pdf;
  int64_t old = pdf.Append("xref\n0 1\n" + TableEntry(1, 0, 'n') + "trailer\n<< /Size 1 >>\n");
  int64_t stream = pdf.XRefStream(9, "/Size 1 /W [1 2 1]", Entries121({{1, 2, 0}}));
  int64_t newest =
      pdf.Append("xref\n0 1\n" + TableEntry(3, 0, 'n') + "trailer\n<< /Size 1 /XRefStm " +
                 std::to_string(stream) + " /Prev " + std::to_string(old) + " >>\n");
  Recorder recorder;
  EXPECT_TRUE(recorder.ReadFile(pdf.Finish(newest)));
  EXPECT_EQ(recorder.entries, (Entries{"0:3:n:0", "0:2:n:0", "0:1:n:0"}));
  EXPECT_EQ(recorder.sections, (std::vector<int64_t>{newest, stream, old}));
  // A reader after the sections alone, which passes over the entries, finds
  // the same sections and trailers.
  const std::string file = pdf.Finish(newest);
  Recorder sectionsOnly;
  TPDFXRefReader reader(file);
  sectionsOnly.Attach(reader);
  reader.OnEntry = nullptr;
  reader.OnEntryCount = nullptr;
  EXPECT_TRUE(reader.ReadSection(reader.FindStartXRef()));
  EXPECT_EQ(sectionsOnly.sections, recorder.sections);
  EXPECT_EQ(sectionsOnly.trailers, recorder.trailers);
}

TEST(ReadSectionTest, EndsLoopsAndKeepsWhatWasRead) {
  struct Case {
    const char* shows;
    const char* key;  // the link of the second section
    bool toFirst;     // it leads back to the first section, else to itself
  } cases[] = {
      {"prev-loop", "/Prev", true},
      {"xrefstm-loop", "/XRefStm", true},
      {"prev-to-itself", "/Prev", false},
  };
  for (const auto& c : cases) {
    // The first section names the second, which follows at a fixed offset.
    TinyPdf pdf;
    const int64_t second = 200;
    int64_t first = pdf.Append("xref\n0 1\n" + TableEntry(1, 0, 'n') + "trailer\n<< /Prev " +
                               std::to_string(second) + " >>\n");
    pdf.data.resize(static_cast<size_t>(second), ' ');
    pdf.Append("xref\n0 1\n" + TableEntry(2, 0, 'n') + "trailer\n<< " + c.key + " " +
               std::to_string(c.toFirst ? first : second) + " >>\n");
    Recorder recorder;
    EXPECT_TRUE(recorder.Read(pdf.data, first)) << c.shows;
    EXPECT_EQ(recorder.entries, (Entries{"0:1:n:0", "0:2:n:0"})) << c.shows;
    EXPECT_EQ(recorder.sections, (std::vector<int64_t>{first, second})) << c.shows;
  }
}

TEST(ReadSectionTest, PrevToGarbageFailsTheWholeChain) {
  TinyPdf pdf;
  pdf.Append(std::string(100, 'x'));
  int64_t newest =
      pdf.Append("xref\n0 1\n" + TableEntry(1, 0, 'n') + "trailer\n<< /Size 1 /Prev 2 >>\n");
  Recorder recorder;
  EXPECT_FALSE(recorder.Read(pdf.data, newest));
  EXPECT_EQ(recorder.entries, (Entries{"0:1:n:0"}));
  EXPECT_EQ(recorder.trailers.size(), 1u);
  // Both sections are withdrawn, the newest one last.
  EXPECT_EQ(recorder.sections, (std::vector<int64_t>{newest, 2, -2, -newest}));
}

TEST(ReadSectionTest, UnreadableXRefStmLeavesTheTableRead) {
  TinyPdf pdf;
  pdf.Append(std::string(100, 'x'));
  int64_t table =
      pdf.Append("xref\n0 1\n" + TableEntry(1, 0, 'n') + "trailer\n<< /Size 1 /XRefStm 3 >>\n");
  Recorder recorder;
  EXPECT_TRUE(recorder.Read(pdf.data, table));
  EXPECT_EQ(recorder.sections, (std::vector<int64_t>{table, 3, -3}));
}

// A chain far longer than any real file's must not exhaust the call stack.
TEST(ReadSectionTest, ReadsVeryLongPrevChains) {
  constexpr int kSections = 50000;
  TinyPdf pdf;
  int64_t previous = -1;
  for (int i = 0; i < kSections; ++i) {
    std::string prev = previous < 0 ? "" : "/Prev " + std::to_string(previous);
    previous = pdf.Append("xref\n0 0\ntrailer\n<< " + prev + " >>\n");
  }
  Recorder recorder;
  EXPECT_TRUE(recorder.Read(pdf.data, previous));
  EXPECT_EQ(recorder.trailers.size(), static_cast<size_t>(kSections));
}

}  // namespace
}  // namespace ostrinel
