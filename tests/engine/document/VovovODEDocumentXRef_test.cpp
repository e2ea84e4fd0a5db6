/*
 * Builds small PDF files in memory and checks how their cross-reference data is read into a
 * document. Most tests append sections to a TinyPdf, pass the offset of the one to read first to
 * Finish, hand the bytes to FileData and call ReadXRef, then compare XRefEntries, XRefEntryCount
 * and Trailer. Sections are read from newest to oldest, so the entry met first for a number
 * decides. The last test feeds AddXRefEntry directly, where the order of the calls stands for the
 * age of the sections.
 */
#include <gtest/gtest.h>

#include "document/VovovODEDocument.h"
#include "helpers/TinyPdf.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

using ostrinel::test::StreamEntry;
using ostrinel::test::TableEntry;
using ostrinel::test::TinyPdf;

// Where the document's entry for number points: "n@offset", "c@stream/index",
// or "-" when there is none.
std::string EntryOf(const TPDFDocument& doc, int32_t number) {
  // Returns at the first match, so a second entry for the same number would show only in the
  // XRefEntryCount checks.
  for (const TPDFXRefEntry& entry : doc.XRefEntries) {
    if (entry.ObjectNumber() != number) continue;
    if (entry.Compressed()) {
      return "c@" + std::to_string(entry.StreamObjectNumber()) + "/" +
             std::to_string(entry.StreamIndex());
    }
    return "n@" + std::to_string(entry.Offset());
  }
  return "-";
}

// A classic section listing the given entries from object 1 on, with extra
// trailer entries; gives its offset.
int64_t Section(TinyPdf& pdf, const std::vector<std::string>& entries, const std::string& extra) {
  std::string text = "xref\n1 " + std::to_string(entries.size()) + "\n";
  for (const std::string& entry : entries) text += entry;
  return pdf.Append(text + "trailer\n<< /Size 9 " + extra + " >>\n");
}

TEST(ReadXRefTest, NewestSectionWinsAndFreeEntriesDeleteObjects) {
  TinyPdf pdf;
  // The older section has to be appended first, because its offset goes into the newer one's
  // /Prev.
  int64_t old = Section(pdf, {TableEntry(100, 0, 'n'), TableEntry(200, 0, 'n')}, "/Root 1 0 R");
  int64_t newest = Section(pdf, {TableEntry(300, 0, 'n'), TableEntry(0, 1, 'f')},
                           "/Info 5 0 R /Prev " + std::to_string(old));
  TPDFDocument doc;
  doc.FileData = pdf.Finish(newest);
  ASSERT_TRUE(doc.ReadXRef());
  EXPECT_EQ(EntryOf(doc, 1), "n@300");  // listed in both: the newest wins
  EXPECT_EQ(EntryOf(doc, 2), "-");      // free in the newest: deleted
  EXPECT_EQ(doc.XRefEntryCount, 1);
  EXPECT_EQ(doc.XRefEntries.size(), 1u);
  // Only the newest trailer is kept, without /Prev.
  EXPECT_EQ(doc.Trailer->Serialize(), "<<\n/Size 9\n/Info 5 0 R\n>>\n");
  // Offsets are listed in reading order, newest first.
  EXPECT_EQ(doc.XRefSectionOffsets, (std::vector<int64_t>{newest, old}));
}

TEST(ReadXRefTest, HybridTableWinsOverItsStream) {
  TinyPdf pdf;
  // Each pair is a value and its width in bytes, matching /W [1 2 1]. /Index [1 2] makes the rows
  // objects 1 and 2: the first at offset 400, the second at index 3 of object stream 7.
  std::string entries =
      StreamEntry({{1, 1}, {400, 2}, {0, 1}}) + StreamEntry({{2, 1}, {7, 2}, {3, 1}});
  int64_t stream = pdf.XRefStream(8, "/Size 3 /W [1 2 1] /Index [1 2]", entries);
  int64_t table = Section(pdf, {TableEntry(300, 0, 'n')}, "/XRefStm " + std::to_string(stream));
  TPDFDocument doc;
  doc.FileData = pdf.Finish(table);
  ASSERT_TRUE(doc.ReadXRef());
  // The stream says 400 for object 1, but the table is read before it. Object 2 is only in the
  // stream, so it comes from there.
  EXPECT_EQ(EntryOf(doc, 1), "n@300");
  EXPECT_EQ(EntryOf(doc, 2), "c@7/3");
  // The stream's dictionary came second: the table's trailer is kept.
  EXPECT_EQ(doc.Trailer->Serialize(), "<<\n/Size 9\n/XRefStm " + std::to_string(stream) + "\n>>\n");
}

TEST(ReadXRefTest, StreamTrailerLosesItsStreamKeys) {
  TinyPdf pdf;
  // /Prev 0 must not make the read fail, and it goes from the trailer along with /W, /Index and
  // /Filter.
  int64_t stream = pdf.XRefStream(
      3, "/Size 4 /W [1 2 1] /Index [3 1] /Root 1 0 R /Filter /RunLengthDecode /Prev 0",
      StreamEntry({{1, 1}, {9, 2}, {0, 1}}));
  TPDFDocument doc;
  doc.FileData = pdf.Finish(stream);
  ASSERT_TRUE(doc.ReadXRef());
  EXPECT_EQ(doc.Trailer->Serialize(), "<<\n/Size 4\n/Root 1 0 R\n>>\n");
}

TEST(ReadXRefTest, IgnoresObjectNumbersAboveTheLimit) {
  TinyPdf pdf;
  // The first subsection covers 8388607 and 8388608. Only the former is kept, so the limit itself
  // is still a valid number.
  int64_t newest =
      pdf.Append("xref\n8388607 2\n" + TableEntry(100, 0, 'n') + TableEntry(200, 0, 'n') +
                 "2147483000 1\n" + TableEntry(300, 0, 'n') + "trailer\n<< >>\n");
  TPDFDocument doc;
  doc.FileData = pdf.Finish(newest);
  ASSERT_TRUE(doc.ReadXRef());
  EXPECT_EQ(EntryOf(doc, kMaxObjectNumber), "n@100");
  EXPECT_EQ(doc.XRefEntryCount, 1);
}

TEST(ReadXRefTest, FailedChainKeepsWhatWasReadAndWithdrawsItsSections) {
  TinyPdf pdf;
  // Filler that makes offset 50, the /Prev below, land on bytes that are no section.
  pdf.Append(std::string(100, 'x'));
  int64_t newest = Section(pdf, {TableEntry(300, 0, 'n')}, "/Root 1 0 R /Prev 50");
  TPDFDocument doc;
  doc.FileData = pdf.Finish(newest);
  EXPECT_FALSE(doc.ReadXRef());
  EXPECT_EQ(EntryOf(doc, 1), "n@300");
  EXPECT_EQ(doc.Trailer->Serialize(), "<<\n/Size 9\n/Root 1 0 R\n>>\n");
  // Both offsets are set to 0 rather than removed, so the list keeps its length.
  EXPECT_EQ(doc.XRefSectionOffsets, (std::vector<int64_t>{0, 0}));
}

TEST(ReadXRefTest, LeavesATrailerWhenNoneWasRead) {
  TPDFDocument doc;
  doc.FileData = "%PDF-1.4\nnothing here\n";
  EXPECT_FALSE(doc.ReadXRef());
  // Even a failed read leaves an empty dictionary here, not null.
  ASSERT_NE(doc.Trailer, nullptr);
  EXPECT_EQ(doc.Trailer->Count(), 0);
}

TEST(ReadXRefTest, GathersLargeTables) {
  constexpr int kObjects = 5000;
  TinyPdf pdf;
  std::string text = "xref\n0 " + std::to_string(kObjects) + "\n";
  // Object 0 is marked in use as well, so all 5000 entries count; the last has offset 1000 + 4999
  // = 5999.
  for (int n = 0; n < kObjects; ++n) text += TableEntry(1000 + n, 0, 'n');
  int64_t table = pdf.Append(text + "trailer\n<< >>\n");
  TPDFDocument doc;
  doc.FileData = pdf.Finish(table);
  ASSERT_TRUE(doc.ReadXRef());
  ASSERT_EQ(doc.XRefEntryCount, kObjects);
  EXPECT_EQ(EntryOf(doc, kObjects - 1), "n@" + std::to_string(1000 + kObjects - 1));
}

TEST(AddXRefEntryTest, TheFirstEntryOfANumberIsInForce) {
  // For type 'n', first is the file offset; for 'c', first is the object stream's number and
  // second the index in it.
  struct Call {
    int32_t number;
    int64_t first;
    char type;
    int32_t second;
  } calls[] = {
      {3, 0, 'f', 1},          // free: deleted by the newer section
      {3, 80, 'n', 0},         // so an older entry does not bring it back
      {4, 90, 'n', 0},         // stored
      {4, 95, 'n', 0},         // already registered
      {4, 0, 'f', 1},          // freed only in an older section
      {5, 12, 'c', 3},         // compressed
      {6, 1, ' ', 0},          // other stream types are ignored
      {-1, 10, 'n', 0},        // no object number
      {7, 1LL << 40, 'c', 0},  // no object stream of that number
  };
  TPDFDocument doc;
  for (const Call& call : calls) doc.AddXRefEntry(call.number, call.first, call.type, call.second);
  // EntryOf walks the whole vector, so it is cut to the counted entries first.
  doc.XRefEntries.resize(static_cast<size_t>(doc.XRefEntryCount));
  EXPECT_EQ(EntryOf(doc, 3), "-");
  EXPECT_EQ(EntryOf(doc, 4), "n@90");
  EXPECT_EQ(EntryOf(doc, 5), "c@12/3");
  EXPECT_EQ(EntryOf(doc, 6), "-");
  // 1 << 40 does not fit an int32_t stream number; the entry stays, with -1 as its stream.
  EXPECT_EQ(EntryOf(doc, 7), "c@-1/0");
  // Objects 4, 5 and 7; the freed 3, the ignored 6 and the number -1 add nothing.
  EXPECT_EQ(doc.XRefEntryCount, 3);
}

}  // namespace
}  // namespace ostrinel
