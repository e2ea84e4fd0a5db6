#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "helpers/LoadedPdf.h"
#include "helpers/OnePagePdf.h"
#include "helpers/TinyPdf.h"
#include "structure/VovovODEStructure.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "support/VovovODEStream.h"
#include "support/VovovODEWideFileStream.h"

namespace ostrinel {
namespace {

using testing::AsciiWide;
using testing::ReadFile;
using testing::TempDir;

using ostrinel::test::OnePage;
using ostrinel::test::StreamEntry;
using ostrinel::test::TableEntry;
using ostrinel::test::TinyPdf;

const std::string kMarkerLine("%\xE2\xE3\xCF\xD3\n", 6);

// A document over file as loading leaves it: cross-reference data read,
// objects listed, the empty password offered.
std::unique_ptr<TPDFDocument> Open(const std::string& file) {
  auto doc = test::ListReadableObjects(file);
  doc->Version = "1.7";
  doc->SetPassword("");
  return doc;
}

std::string Save(TPDFDocument& doc) {
  TVovovODEMemoryStream stream;
  EXPECT_TRUE(doc.SaveToStream(stream));
  return stream.Data();
}

std::string TextOf(TPDFDocument& doc, int32_t number) {
  TPDFIndObj* obj = doc.FindIndObj(number);
  if (obj == nullptr || obj->GetObject() == nullptr) return "missing";
  return obj->GetObject()->Serialize();
}

// What the written file says of itself: its table entries (20 bytes each)
// and its trailer text. Fails the test when the file does not end with
// "startxref", the table's position and "%%EOF", or the table is malformed.
struct TWritten {
  std::vector<std::string> entries;
  std::string trailer;
};

TWritten ReadWritten(const std::string& file) {
  TWritten written;
  size_t startxref = file.rfind("startxref\n");
  EXPECT_NE(startxref, std::string::npos);
  EXPECT_TRUE(file.ends_with("\n%%EOF\n"));
  if (startxref == std::string::npos) return written;
  size_t table = std::stoull(file.substr(startxref + 10));
  EXPECT_EQ(file.substr(table, 7), "xref\n0 ");
  size_t lineEnd = file.find('\n', table + 5);
  size_t count = std::stoull(file.substr(table + 7, lineEnd - table - 7));
  size_t at = lineEnd + 1;
  for (size_t i = 0; i < count && at + 20 <= file.size(); ++i, at += 20) {
    written.entries.push_back(file.substr(at, 20));
  }
  EXPECT_EQ(file.substr(at, 8), "trailer\n");
  written.trailer = file.substr(at + 8, startxref - at - 8);
  return written;
}

// The numbers with in-use entries; each entry must point at "n g obj".
std::set<int> InUse(const std::string& file) {
  std::set<int> numbers;
  TWritten written = ReadWritten(file);
  for (size_t n = 0; n < written.entries.size(); ++n) {
    const std::string& entry = written.entries[n];
    if (entry.substr(17) != "n \n") {
      EXPECT_EQ(entry.substr(0, 10), "0000000000") << n;
      EXPECT_EQ(entry.substr(10), n == 0 ? " 65535 f \n" : " 00000 f \n") << n;
      continue;
    }
    size_t offset = std::stoull(entry.substr(0, 10));
    EXPECT_EQ(file.substr(offset, std::to_string(n).size() + 7), std::to_string(n) + " 0 obj\n")
        << n;
    numbers.insert(static_cast<int>(n));
  }
  return numbers;
}

// Catalog 1 and an empty page tree 2, as most rows start.
TinyPdf CatalogFile(const std::string& catalogExtra = "") {
  TinyPdf pdf;
  pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R " + catalogExtra + ">>");
  pdf.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
  return pdf;
}

TEST(SaveToStreamTest, WritesHeaderObjectsTableTrailerAndStartxref) {
  TinyPdf pdf = CatalogFile("/A 3 0 R /B 4 0 R ");
  // An object that ends with a carriage return is copied as it is; one
  // without a line end gets a line feed. Generations stay.
  pdf.offsets[3] = pdf.Append("3 0 obj (x) endobj\r");
  pdf.offsets[4] = pdf.Append("4 2 obj (y) endobj ");
  pdf.generations[4] = 2;
  auto doc = Open(pdf.Finish(pdf.Table("/Root 1 0 R")));
  std::string out = Save(*doc);

  std::string objects[] = {"1 0 obj\n<< /Type /Catalog /Pages 2 0 R /A 3 0 R /B 4 0 R >>\nendobj\n",
                           "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n",
                           "3 0 obj (x) endobj\r", "4 2 obj (y) endobj\n"};
  const int generations[] = {0, 0, 0, 2};
  std::string expected = "%PDF-1.7\n" + kMarkerLine;
  std::string table = "xref\n0 5\n" + TableEntry(0, 65535, 'f', " \n");
  for (size_t i = 0; i < std::size(objects); ++i) {
    table += TableEntry(static_cast<int64_t>(expected.size()), generations[i], 'n', " \n");
    expected += objects[i];
  }
  expected += table + "trailer\n<<\n/Size 5\n/Root 1 0 R\n>>\n" + "startxref\n" +
              std::to_string(expected.size()) + "\n%%EOF\n";
  EXPECT_EQ(out, expected);
  EXPECT_EQ(doc->SourceFileSize, static_cast<int64_t>(out.size()));
}

TEST(SaveToStreamTest, DocumentWithoutObjectsWritesOnlyEntryZero) {
  TPDFDocument doc;
  doc.Version = "1.4";
  std::string prefix = "%PDF-1.4\n" + kMarkerLine;
  EXPECT_EQ(Save(doc), prefix + "xref\n0 1\n0000000000 65535 f \ntrailer\n<<\n/Size 1\n>>\n" +
                           "startxref\n" + std::to_string(prefix.size()) + "\n%%EOF\n");
}

TEST(SaveToStreamTest, WritesOnlyObjectsTheTrailerReaches) {
  struct Case {
    std::string catalogExtra;
    // Objects 3 and up, from number 3.
    std::vector<std::string> objects;
    std::set<int> written;
  } cases[] = {
      // 3 is referenced by nothing.
      {"", {"(orphan)"}, {1, 2}},
      // A chain, and a cycle that ends.
      {"/A 3 0 R ", {"[4 0 R]", "<< /Back 3 0 R /Next 5 0 R >>", "5"}, {1, 2, 3, 4, 5}},
      // References in strings, comments and stream data are no references.
      {"/A (4 0 R) % 5 0 R\n /S 3 0 R ",
       {"<< /Length 5 >>\nstream\n4 0 R\nendstream", "(four)", "(five)"},
       {1, 2, 3}},
      // An indirect /Length is an object of its own.
      {"/S 3 0 R ", {"<< /Length 4 0 R >>\nstream\nabc\nendstream", "3", "(five)"}, {1, 2, 3, 4}},
      // References to numbers that have no object, or lie past the highest.
      {"/A 9 0 R /B 0 0 R /C 3 0 R ", {"[1 0 R 99999 0 R]"}, {1, 2, 3}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    TinyPdf pdf = CatalogFile(cases[i].catalogExtra);
    for (size_t k = 0; k < cases[i].objects.size(); ++k) {
      pdf.Object(static_cast<int>(k) + 3, cases[i].objects[k]);
    }
    auto doc = Open(pdf.Finish(pdf.Table("/Root 1 0 R")));
    EXPECT_EQ(InUse(Save(*doc)), cases[i].written) << "row " << i;
  }
}

// A damaged table points two numbers at one object: the bytes there are
// object 4's, so object 3 is written from its parsed form (null) rather than
// as a second copy of object 4.
TEST(SaveToStreamTest, EveryEntryPointsAtItsOwnObject) {
  TinyPdf pdf = CatalogFile("/A 3 0 R /B 4 0 R ");
  pdf.Object(4, "(four)");
  pdf.offsets[3] = pdf.offsets[4];
  auto doc = Open(pdf.Finish(pdf.Table("/Root 1 0 R")));
  std::string out = Save(*doc);
  EXPECT_EQ(InUse(out), (std::set<int>{1, 2, 3, 4}));
  EXPECT_NE(out.find("3 0 obj\nnull\nendobj\n"), std::string::npos);
  EXPECT_EQ(out.find("(four)"), out.rfind("(four)"));
}

// The removal of metadata: the catalog, parsed and changed in memory, names
// a new packet; the old one is no longer reached and is not written.
TEST(SaveToStreamTest, ObjectReplacedInMemoryIsNotWritten) {
  TinyPdf pdf = CatalogFile("/Metadata 3 0 R ");
  pdf.Stream(3, "/Type /Metadata /Subtype /XML", "OLD PACKET");
  auto doc = Open(pdf.Finish(pdf.Table("/Root 1 0 R")));
  auto* catalog = PDFCast<TPDFDictionary>(doc->FindIndObj(1)->GetObject());
  ASSERT_NE(catalog, nullptr);
  TPDFStream* packet = doc->Structure->MakeStream("");
  catalog->SetValue("Metadata", doc->AddIndirect(packet));
  std::string out = Save(*doc);
  EXPECT_EQ(InUse(out), (std::set<int>{1, 2, 4}));
  EXPECT_EQ(out.find("OLD PACKET"), std::string::npos);
  EXPECT_NE(out.find("1 0 obj\n<<\n/Type /Catalog\n/Pages 2 0 R\n/Metadata 4 0 R\n>>\nendobj\n"),
            std::string::npos);
}

// A tool that appends updates leaves the old packet in the file, inside the
// span of the object before it; the copy of that object stops at its
// "endobj".
TEST(SaveToStreamTest, OldVersionOfAnUpdatedObjectIsNotCopied) {
  TinyPdf pdf = CatalogFile("/Metadata 3 0 R ");
  pdf.Stream(3, "/Type /Metadata", "OLD PACKET");
  int64_t first = pdf.Table("/Root 1 0 R");
  int64_t update = pdf.Append(
      "3 0 obj\n<< /Type /Metadata /Length 10 >>\nstream\nNEW PACKET\n"
      "endstream\nendobj\n");
  int64_t second =
      pdf.Append("xref\n3 1\n" + TableEntry(update, 0, 'n') +
                 "trailer\n<< /Size 4 /Root 1 0 R /Prev " + std::to_string(first) + " >>\n");
  auto doc = Open(pdf.Finish(second));
  std::string out = Save(*doc);
  EXPECT_EQ(InUse(out), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(out.find("OLD PACKET"), std::string::npos);
  EXPECT_NE(out.find("NEW PACKET"), std::string::npos);
  EXPECT_EQ(ReadWritten(out).trailer, "<<\n/Size 4\n/Root 1 0 R\n>>\n");
}

// Every object text of a written file, from "n g obj" to the next object
// or the table: each must end with its own "endobj".
void ExpectEveryObjectWhole(const std::string& out, const std::string& label) {
  TWritten written = ReadWritten(out);
  std::vector<size_t> starts;
  for (const std::string& entry : written.entries) {
    if (entry.substr(17) == "n \n") starts.push_back(std::stoull(entry.substr(0, 10)));
  }
  std::sort(starts.begin(), starts.end());
  starts.push_back(out.rfind("xref\n0 "));
  for (size_t k = 0; k + 1 < starts.size(); ++k) {
    std::string text = out.substr(starts[k], starts[k + 1] - starts[k]);
    EXPECT_TRUE(text.ends_with("endobj\n") || text.ends_with("endobj\r") ||
                text.ends_with("endobj\r\n"))
        << label << ": " << text;
  }
}

// startxref a few bytes off: the table is still found (repaired), and the
// object before it, whose extent the offset cuts short or lengthens, is
// written whole: copied up to its "endobj" or written from its parsed form,
// never cut inside its "endobj".
TEST(SaveToStreamTest, ObjectBeforeAShiftedTableIsWrittenWhole) {
  TinyPdf pdf = CatalogFile("/Font 3 0 R /Data 4 0 R ");
  pdf.Stream(4, "", "stream data");
  pdf.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  int64_t table = pdf.Table("/Root 1 0 R");
  for (int shift = -5; shift <= 5; ++shift) {
    TVovovODEMemoryStream source(pdf.Finish(table + shift));
    TPDFDocument doc;
    std::string label = "shift " + std::to_string(shift);
    if (!doc.LoadFromStream(source)) {
      ADD_FAILURE() << label << " does not load";
      continue;
    }
    std::string out = Save(doc);
    ExpectEveryObjectWhole(out, label);
    EXPECT_EQ(InUse(out), (std::set<int>{1, 2, 3, 4})) << label;
    EXPECT_EQ(TextOf(doc, 3), "<<\n/Type /Font\n/Subtype /Type1\n/BaseFont /Helvetica\n>>\n")
        << label;
  }
}

// The scan index keeps where each scanned object's own bytes lie, and a save
// copies them from there without reading the object again: what it writes,
// with the scans the load made or after a scan of every object, must be what
// a save that scans every object anew writes, junk after "endobj", older
// versions and shifted tables included.
TEST(SaveToStreamTest, SaveAfterScansWritesWhatAFreshSaveWrites) {
  TinyPdf junk = CatalogFile("/Font 3 0 R /Data 4 0 R ");
  junk.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  junk.Append("% junk after the object\n3 0 obj\n<< /Old true >>\n");
  junk.Stream(4, "/Filter /FlateDecode", "not really deflated");
  const int64_t junkTable = junk.Table("/Root 1 0 R");
  // More junk than the scan index keeps an extent across.
  TinyPdf longJunk = CatalogFile("/Font 3 0 R ");
  longJunk.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  longJunk.Append("% junk after the object " + std::string(300, '-') + "\n");
  const int64_t longJunkTable = longJunk.Table("/Root 1 0 R");
  TinyPdf updated = CatalogFile("/Metadata 3 0 R ");
  updated.Stream(3, "/Type /Metadata", "OLD PACKET");
  const int64_t first = updated.Table("/Root 1 0 R");
  const int64_t update = updated.Append(
      "3 0 obj\n<< /Type /Metadata /Length 10 >>\nstream\nNEW PACKET\nendstream\nendobj\n");
  const int64_t second =
      updated.Append("xref\n3 1\n" + TableEntry(update, 0, 'n') +
                     "trailer\n<< /Size 4 /Root 1 0 R /Prev " + std::to_string(first) + " >>\n");
  const std::pair<std::string, std::string> sources[] = {
      {"junk after endobj", junk.Finish(junkTable)},
      {"table shifted back", junk.Finish(junkTable - 3)},
      {"table shifted on", junk.Finish(junkTable + 3)},
      {"long junk after endobj", longJunk.Finish(longJunkTable)},
      {"updated object", updated.Finish(second)},
  };
  for (const auto& [label, file] : sources) {
    auto load = [&file] {
      auto doc = std::make_unique<TPDFDocument>();
      TVovovODEMemoryStream source(file);
      EXPECT_TRUE(doc->LoadFromStream(source));
      return doc;
    };
    auto fresh = load();
    fresh->ScanIndex.Clear();
    const std::string expected = Save(*fresh);
    EXPECT_EQ(Save(*load()), expected) << label;
    auto scanned = load();
    for (size_t n = 1; n < scanned->IndObjPositions.size(); ++n) {
      scanned->ScanIndex.Scan(*scanned, static_cast<int32_t>(n));
    }
    EXPECT_EQ(Save(*scanned), expected) << label;
    EXPECT_EQ(expected.find("junk after"), std::string::npos) << label;
  }
}

// Catalog, page tree and page in object stream 4, read through the
// cross-reference stream 5; object 6 in the object stream too, an orphan
// unless the catalog's extra entries refer to it. trailerExtra goes into
// the trailer.
std::string ObjectStreamFile(const std::string& trailerExtra = "",
                             const std::string& object6 = "(orphan)",
                             const std::string& catalogExtra = "") {
  std::string table, objects;
  for (const auto& [number, body] : OnePage(catalogExtra, "", {{6, object6}})) {
    table += std::to_string(number) + " " + std::to_string(objects.size()) + " ";
    objects += body + "\n";
  }
  TinyPdf pdf;
  pdf.Stream(4, "/Type /ObjStm /N 4 /First " + std::to_string(table.size()), table + objects);
  auto compressed = [](uint64_t index) { return StreamEntry({{2, 1}, {4, 4}, {index, 2}}); };
  auto plain = [](int64_t offset) {
    return StreamEntry({{1, 1}, {static_cast<uint64_t>(offset), 4}, {0, 2}});
  };
  int64_t xref = static_cast<int64_t>(pdf.data.size());
  std::string entries = StreamEntry({{0, 1}, {0, 4}, {65535, 2}}) + compressed(0) + compressed(1) +
                        compressed(2) + plain(pdf.offsets[4]) + plain(xref) + compressed(3);
  pdf.XRefStream(5, "/Size 7 /W [1 4 2] /Root 1 0 R /DecodeParms << /Columns 7 >> " + trailerExtra,
                 entries);
  return pdf.Finish(xref);
}

TEST(SaveToStreamTest, ExpandsObjectStreamsAndDropsCrossReferenceKeys) {
  auto doc = Open(ObjectStreamFile());
  doc->Trailer->SetValue("XRefStm", doc->Structure->MakeNumeric(123));
  doc->Trailer->SetValue("Prev", doc->Structure->MakeNumeric(45));
  std::string out = Save(*doc);
  // The object stream 4, the cross-reference stream 5 and the orphan 6 are
  // free.
  EXPECT_EQ(InUse(out), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(out.find("ObjStm"), std::string::npos);
  EXPECT_EQ(out.find("XRef"), std::string::npos);
  EXPECT_EQ(ReadWritten(out).trailer, "<<\n/Size 7\n/Root 1 0 R\n>>\n");
  auto reloaded = Open(out);
  for (int32_t number : {1, 2, 3}) {
    EXPECT_EQ(TextOf(*reloaded, number), TextOf(*doc, number)) << number;
  }
}

// Objects of an object stream are written from their parsed form, whatever
// their bytes, even when a walk before the save passed them by from their
// scans without parsing them; the object read back is the one read first.
// Such an object, when its scan stood in for it up to the save, is parsed
// for the save and not kept parsed.
TEST(SaveToStreamTest, WritesObjectStreamObjectsFromTheirParsedForm) {
  const struct {
    std::string body;
    bool scanned;  // one container and nothing else: the scan stands in
  } cases[] = {
      {"<< /Kind (a\\)b) /N 1.50 /Ref 3 0 R >>", true},
      {"  [1 0 R  2.50 [/X]]  ", true},
      {"<< /N 1 >> 3 0 R", false},
      {"1.50", false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string file = ObjectStreamFile("", cases[i].body, "/Extra 6 0 R");
    auto doc = Open(file);
    TPDFIndObj* object6 = doc->FindIndObj(6);
    doc->ScanIndex.Scan(*doc, 6);
    ASSERT_FALSE(object6->Parsed);
    std::string out = Save(*doc);
    EXPECT_EQ(object6->Parsed, !cases[i].scanned) << "row " << i;
    std::string expected = "6 0 obj\n" + TextOf(*Open(file), 6);
    EXPECT_NE(out.find(expected), std::string::npos) << "row " << i << "\n" << out;
    EXPECT_EQ(TextOf(*Open(out), 6), TextOf(*Open(file), 6)) << "row " << i;
  }
}

// The writer frees nothing the document holds: the objects it parsed or
// wrote serve a second save, which gives the same bytes.
TEST(SaveToStreamTest, SecondSaveGivesTheSameBytes) {
  auto doc = Open(ObjectStreamFile());
  std::string first = Save(*doc);
  EXPECT_EQ(Save(*doc), first);
  // Still a live document: change it and save again.
  auto* page = PDFCast<TPDFDictionary>(doc->FindIndObj(3)->GetObject());
  ASSERT_NE(page, nullptr);
  page->SetValue("Rotate", doc->Structure->MakeNumeric(90));
  std::string third = Save(*doc);
  EXPECT_NE(third.find("/Rotate 90"), std::string::npos);
  EXPECT_EQ(InUse(third), (std::set<int>{1, 2, 3}));
}

// An object that cannot be read from its object stream would be written as
// null, its content lost: the save is refused and writes nothing.
TEST(SaveToStreamTest, RefusesToWriteObjectsLostInTheirObjectStream) {
  struct Case {
    std::string from, to;  // a change to the file
    bool saved;
  } cases[] = {
      // The offset table lists another number for the page.
      {"3 78 ", "8 78 ", false},
      // A stream that is no object stream.
      {"/Type /ObjStm", "/Type /XObject", false},
      // The damage hits only the orphan, which is not written.
      {"6 110 ", "8 110 ", true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string file = ObjectStreamFile();
    size_t at = file.find(cases[i].from);
    file.replace(at, cases[i].from.size(), cases[i].to);
    auto doc = Open(file);
    TVovovODEMemoryStream stream;
    EXPECT_EQ(doc->SaveToStream(stream), cases[i].saved) << "row " << i;
    if (!cases[i].saved) {
      EXPECT_TRUE(stream.Data().empty()) << "row " << i;
    }
  }
}

// Encryption the engine cannot handle, and a standard handler whose
// passwords are not the empty one.
const std::string kUnsupportedEncrypt = "/Encrypt << /Filter /Adobe.PubSec /V 4 /R 4 >>";
const std::string kLockedEncrypt = "/Encrypt << /Filter /Standard /V 1 /R 2 /O <" +
                                   std::string(64, '0') + "> /U <" + std::string(64, '0') +
                                   "> /P -4 >> /ID [<00112233> <00112233>]";

// Without a ready cipher, objects of object streams cannot be read (the
// streams are still encrypted) and plain content made in memory cannot be
// encrypted: such a save is refused. What needs no cipher is copied as the
// source has it.
TEST(SaveToStreamTest, RefusesWhatTheCipherCannotHandle) {
  struct Case {
    std::string trailerExtra;
    bool objectStreams;
    std::string added;  // the text of a new object the catalog refers to
    bool saved;
  } cases[] = {
      {kUnsupportedEncrypt, true, "", false},
      {kLockedEncrypt, true, "", false},
      {kLockedEncrypt, false, "(secret)", false},
      {kUnsupportedEncrypt, false, "(secret)", false},
      // An empty string or stream reads the same encrypted or not.
      {kLockedEncrypt, false, "()", true},
      {kUnsupportedEncrypt, false, "", true},
      {"", true, "(secret)", true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string file;
    if (cases[i].objectStreams) {
      file = ObjectStreamFile(cases[i].trailerExtra);
    } else {
      TinyPdf pdf = CatalogFile("/S 3 0 R ");
      pdf.Stream(3, "", "encrypted bytes");
      file = pdf.Finish(pdf.Table("/Root 1 0 R " + cases[i].trailerExtra));
    }
    auto doc = Open(file);
    TPDFStructure& store = *doc->Structure;
    TPDFObject* added = cases[i].added.empty() ? static_cast<TPDFObject*>(store.MakeStream(""))
                                               : store.ParseObject(cases[i].added);
    auto* catalog = PDFCast<TPDFDictionary>(doc->FindIndObj(1)->GetObject());
    ASSERT_NE(catalog, nullptr) << "row " << i;
    catalog->SetValue("Added", doc->AddIndirect(added));
    TVovovODEMemoryStream stream;
    EXPECT_EQ(doc->SaveToStream(stream), cases[i].saved) << "row " << i;
    if (cases[i].saved && !cases[i].objectStreams) {
      size_t start = file.find("3 0 obj");
      std::string object3 = file.substr(start, file.find("endobj\n", start) + 7 - start);
      EXPECT_NE(stream.Data().find(object3), std::string::npos) << "row " << i;
      EXPECT_NE(ReadWritten(stream.Data()).trailer.find("/Encrypt <<\n/Filter"), std::string::npos)
          << "row " << i;
    }
    if (!cases[i].saved) {
      EXPECT_TRUE(stream.Data().empty()) << "row " << i;
    }
  }
}

// A stream that takes a set number of bytes and fails after them, and that
// starts at a set position.
class TLimitedStream final : public TVovovODEStream {
 public:
  TLimitedStream(int64_t start, int64_t capacity) : position_(start), capacity_(capacity) {}
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void*, int64_t count) override {
    int64_t taken = std::min(count, capacity_);
    capacity_ -= taken;
    position_ += taken;
    return taken;
  }
  int64_t Seek(int64_t offset, TVovovODESeekOrigin origin) override {
    if (origin == TVovovODESeekOrigin::Beginning) position_ = offset;
    return position_;
  }

 private:
  int64_t position_;
  int64_t capacity_;
};

TEST(SaveToStreamTest, ReportsFailedWritesAndOffsetsPastTenDigits) {
  TinyPdf pdf = CatalogFile();
  const std::string file = pdf.Finish(pdf.Table("/Root 1 0 R"));
  const auto full = static_cast<int64_t>(Save(*Open(file)).size());
  const int64_t header = 9 + 6;
  const int64_t secondObject = header + pdf.offsets[2] - pdf.offsets[1];
  struct Case {
    int64_t start, capacity;
    bool saved;
  } cases[] = {
      {0, full, true},
      // The stream fails at the first byte, in the objects, at the last byte.
      {0, 0, false},
      {0, header + 10, false},
      {0, full - 1, false},
      // The last object starts at the ten digits' limit; one byte further
      // and its offset would need eleven.
      {9'999'999'999 - secondObject, int64_t{1} << 20, true},
      {10'000'000'000 - secondObject, int64_t{1} << 20, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto doc = Open(file);
    TLimitedStream stream(cases[i].start, cases[i].capacity);
    EXPECT_EQ(doc->SaveToStream(stream), cases[i].saved) << "row " << i;
  }
}

// A document of about 200 KB: a catalog with one large stream.
std::string LargeFile() {
  TinyPdf pdf = CatalogFile("/Data 3 0 R ");
  pdf.Stream(3, "", std::string(200'000, 'x'));
  return pdf.Finish(pdf.Table("/Root 1 0 R"));
}

TEST(SaveToFileTest, ReplacesTheFileItWasLoadedFrom) {
  TempDir dir;
  std::string source = LargeFile();
  std::filesystem::path path = dir.Write("doc.pdf", source);
  auto doc = Open(source);
  ASSERT_TRUE(doc->SaveToFile(AsciiWide(path.string())));
  std::string written = ReadFile(path);
  EXPECT_EQ(written, Save(*doc));
  EXPECT_EQ(doc->SourceFileSize, static_cast<int64_t>(written.size()));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Loaded from a file, a document maps it and its unchanged objects reach the
// new file by kernel copies: the bytes are those a save from memory writes,
// also over the very file that is mapped, and again after that.
TEST(SaveToFileTest, MappedSourceWritesWhatASaveFromMemoryWrites) {
  TempDir dir;
  TinyPdf pdf;
  pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Object(2, "<< /Type /Pages /Kids [ 3 0 R 5 0 R ] /Count 2 >>");
  pdf.Object(3, "<< /Type /Page /Parent 2 0 R >>");
  pdf.Object(4, "<< /Producer (a run of small objects around a large one) >>");
  pdf.Object(5, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>");
  pdf.Stream(6, "", std::string(300'000, 'x'));
  pdf.Object(7, "<< /Title (after the large one) >>");
  const std::string source = pdf.Finish(pdf.Table("/Root 1 0 R /Info 4 0 R /Extra 7 0 R"));
  const std::filesystem::path path = dir.Write("doc.pdf", source);
  TPDFDocument fromMemory;
  TVovovODEMemoryStream memory(source);
  ASSERT_TRUE(fromMemory.LoadFromStream(memory));
  const std::string expected = Save(fromMemory);

  TPDFDocument mapped;
  {
    TVovovODEWideFileStream file(AsciiWide(path.string()), TVovovODEWideFileStream::kModeRead);
    ASSERT_TRUE(mapped.LoadFromStream(file));
  }
  ASSERT_GE(mapped.FileData.Handle(), 0) << "a load from a file maps it";
  for (const char* target : {"copy.pdf", "doc.pdf", "again.pdf"}) {
    ASSERT_TRUE(mapped.SaveToFile(AsciiWide((dir / target).string()))) << target;
    EXPECT_EQ(ReadFile(dir / target), expected) << target;
  }
}

// Failures are injected into a child process: a file size limit makes
// writes fail part-way (the limit works where permissions do not, for the
// superuser too), and a missing folder makes the file impossible to create.
// Either way the answer is false, the old file keeps every byte and no
// temporary file is left.
TEST(SaveToFileTest, FailedSaveLeavesTheOldFileWhole) {
  struct Case {
    const char* target;  // inside the test folder
    rlim_t sizeLimit;    // RLIM_INFINITY for none
  } cases[] = {
      {"doc.pdf", 4096},
      {"doc.pdf", 150'000},
      {"missing/doc.pdf", RLIM_INFINITY},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    TempDir dir;
    const std::string old = "the old file, which must survive";
    std::filesystem::path oldPath = dir.Write("doc.pdf", old);
    auto doc = Open(LargeFile());
    std::u16string target = AsciiWide((dir / cases[i].target).string());
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{cases[i].sizeLimit, cases[i].sizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::_exit(doc->SaveToFile(target) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "row " << i;
    EXPECT_EQ(ReadFile(oldPath), old) << "row " << i;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "row " << i;
  }
}

}  // namespace
}  // namespace ostrinel
