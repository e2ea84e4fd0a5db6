// One decode budget per document. Decompression bombs made here (runs of
// zeros deflated directly, so no large file is checked in and none takes long
// to make) are refused with the budget's reason, or read with no more
// decoding than they need. The work is counted through the budget, never
// timed; bench/bomb_bench.sh measures time and memory.
#include "filters/VovovODEDecodeBudget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "facade/VovovODE.h"
#include "filters/VovovODEJpegSegments.h"
#include "helpers/Deflate.h"
#include "helpers/LoadedPdf.h"
#include "helpers/OnePagePdf.h"
#include "helpers/TinyJpeg.h"
#include "helpers/TinyPdf.h"
#include "helpers/ZerosDeflate.h"
#include "inventory/VovovODEJpegImage.h"
#include "structure/VovovODEStreamPieces.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEStream.h"

namespace ostrinel {
namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;
const std::string kTwice = "/Filter [/FlateDecode /FlateDecode]";
const std::string kRefusal = "the file decompresses to more than 256 MiB; it is not read";

// head, zeros zero bytes and tail, deflated twice: what [/FlateDecode
// /FlateDecode] undoes, a thousand times smaller twice over.
std::string Twice(std::string_view head, uint64_t zeros, std::string_view tail = {}) {
  return test::Deflate(test::DeflateAroundZeros(head, zeros, tail));
}

// --- The shapes ---

// count attachments in the /EmbeddedFiles name tree, each zeros bytes, with
// params among their entries.
std::string Attachments(int count, uint64_t zeros, const std::string& params) {
  const std::string data = Twice({}, zeros);
  std::map<int, std::string> objects;
  std::string names;
  for (int i = 0; i < count; ++i) {
    const int spec = 10 + 2 * i;
    const std::string file = std::to_string(spec + 1) + " 0 R";
    names += "(a" + std::to_string(i) + ") " + std::to_string(spec) + " 0 R ";
    objects[spec] = "<< /Type /Filespec /F (zeros" + std::to_string(i) + ".bin) /EF << /F " +
                    file + " >> >>";
    objects[spec + 1] = "stream:/Type /EmbeddedFile " + params + " " + kTwice + "|" + data;
  }
  return test::PdfOfObjects(test::OnePage(
      "/Names << /EmbeddedFiles << /Names [ " + names + "] >> >>", test::kLetterPage, objects));
}

// SOI, an Exif and a comment segment, a quantisation table, a frame header
// and a scan header: all a finder reads. The scan data follows.
std::string JpegHead() {
  return std::string("\xFF\xD8", 2) + test::JpegSegment(0xE1, std::string("Exif\0\0MM", 8)) +
         test::JpegSegment(0xFE, "scanned") +
         test::JpegSegment(0xDB, std::string(1, '\0') + std::string(64, '\x01')) +
         test::JpegSegment(0xC0, std::string("\x08\x00\x10\x00\x10\x01\x01\x11\x00", 9)) +
         test::JpegSegment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
}

// Object 4, an image drawn by the page, holds JpegHead, zeros bytes of scan
// data and EOI behind two Flate filters.
std::string JpegImage(uint64_t zeros) {
  return test::PdfOfObjects(test::OnePage(
      "", "/Resources << /XObject << /Im 4 0 R >> >>",
      {{4, "stream:/Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceGray "
           "/BitsPerComponent 8 /Filter [/FlateDecode /FlateDecode /DCTDecode]|" +
               Twice(JpegHead(), zeros, "\xFF\xD9")}}));
}

// The catalog's packet: bytes zero bytes.
std::string CatalogPacket(uint64_t bytes) {
  return test::PdfOfObjects(test::OnePage(
      "/Metadata 4 0 R", test::kLetterPage,
      {{4, "stream:/Type /Metadata /Subtype /XML " + kTwice + "|" + Twice({}, bytes)}}));
}

// count form XObjects of the page, each with a packet of bytes zero bytes:
// each packet within its limit, all of them together past the budget.
std::string ObjectPackets(int count, uint64_t bytes) {
  const std::string packet = Twice({}, bytes);
  std::map<int, std::string> objects;
  std::string forms;
  for (int k = 0; k < count; ++k) {
    forms += "/X" + std::to_string(k) + " " + std::to_string(10 + k) + " 0 R ";
    objects[10 + k] = "stream:/Type /XObject /Subtype /Form /BBox [ 0 0 1 1 ] /Metadata " +
                      std::to_string(100 + k) + " 0 R|";
    objects[100 + k] = "stream:/Type /Metadata /Subtype /XML " + kTwice + "|" + packet;
  }
  return test::PdfOfObjects(
      test::OnePage("", "/Resources << /XObject << " + forms + ">> >>", objects));
}

// Fonts 10.. of the page, each alone in object stream 20.., whose data is
// the font followed by zeros zero bytes, listed by a cross-reference stream.
// With repaired, startxref points nowhere and the load finds the objects by
// a scan of the file.
std::string ObjectStreams(int count, uint64_t zeros, bool repaired = false) {
  test::TinyPdf pdf;
  std::string fonts;
  for (int k = 0; k < count; ++k) {
    fonts += "/F" + std::to_string(k) + " " + std::to_string(10 + k) + " 0 R ";
  }
  test::AddOnePage(pdf, "", "/Resources << /Font << " + fonts + ">> >>");
  for (int k = 0; k < count; ++k) {
    const std::string table = std::to_string(10 + k) + " 0 ";
    pdf.Stream(20 + k, "/Type /ObjStm /N 1 /First " + std::to_string(table.size()) + " " + kTwice,
               Twice(table + "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>", zeros));
  }
  const int self = 20 + count;
  const int64_t at = static_cast<int64_t>(pdf.data.size());
  std::string entries;
  for (int n = 0; n <= self; ++n) {
    if (n >= 10 && n < 10 + count) {
      entries += test::StreamEntry({{2, 1}, {uint64_t(20 + n - 10), 4}, {0, 2}});
    } else if (n == self || pdf.offsets.contains(n)) {
      const int64_t offset = n == self ? at : pdf.offsets[n];
      entries += test::StreamEntry({{1, 1}, {uint64_t(offset), 4}, {0, 2}});
    } else {
      entries += test::StreamEntry({{0, 1}, {0, 4}, {0, 2}});
    }
  }
  pdf.XRefStream(self, "/Size " + std::to_string(self + 1) + " /W [1 4 2] /Root 1 0 R", entries);
  return pdf.Finish(repaired ? at + 100000 : at);
}

// --- The work a command does on a file ---

enum class TWork {
  kLoad,        // any command: the load alone
  kReadPacket,  // show and remove: the catalog's packet
  kList,        // show: every finding
  kRemoveAll,   // remove --all: every kind removed in memory
};

enum class TOutcome {
  kRead,      // the work succeeded
  kTooLarge,  // the packet passed its own limit; the budget is not spent
  kRefused,   // the budget ran out: the failure names it
};

// Loads file into engine and does work; the answer of the work (for a list:
// whether it gave findings).
bool DoWork(TVovovODE& engine, const std::string& file, TWork work,
            std::vector<TPDFFinding>& findings) {
  TVovovODEMemoryStream stream(file);
  const bool loaded = engine.LoadFromStream(stream) == 1;
  if (!loaded || work == TWork::kLoad) return loaded;
  if (work == TWork::kReadPacket) {
    std::string packet;
    return engine.ReadXMPMetadata(packet) == 1;
  }
  if (work == TWork::kRemoveAll) return engine.RemoveAllMetadata() == 1;
  findings = engine.ListFindings();
  return !findings.empty();
}

bool Lists(const std::vector<TPDFFinding>& findings, const std::string& kind,
           const std::string& detail) {
  return std::any_of(findings.begin(), findings.end(), [&](const TPDFFinding& finding) {
    return finding.Kind == kind && finding.Detail == detail;
  });
}

struct TBombCase {
  const char* shape;
  std::function<std::string()> file;
  TWork work;
  TOutcome outcome;
  // The bytes the budget may count for the work, when it is not refused.
  uint64_t mostDecoded;
  // Findings the list must hold: kind and detail.
  std::vector<std::pair<std::string, std::string>> findings;
};

TEST(DecodeBudgetTest, BombsAreRefusedOrReadWithinBounds) {
  const TBombCase cases[] = {
      {"400 attachments of 64 MiB each, without /Params /Size: never inflated",
       [] { return Attachments(400, 64 * kMiB, ""); },
       TWork::kList,
       TOutcome::kRead,
       0,
       {{"embedded-file", "zeros0.bin, size not stated"},
        {"embedded-file", "zeros399.bin, size not stated"}}},
      {"an attachment whose /Params /Size states its size",
       [] { return Attachments(1, 64 * kMiB, "/Params << /Size 67108864 >>"); },
       TWork::kList,
       TOutcome::kRead,
       0,
       {{"embedded-file", "zeros0.bin, 67108864 bytes"}}},
      {"a JPEG image of 250 MiB behind Flate, listed: decoded up to its scan",
       [] { return JpegImage(250 * kMiB); },
       TWork::kList,
       TOutcome::kRead,
       kMiB,
       {{"image-exif", "12 bytes"}, {"image-comment", "11 bytes"}}},
      {"a JPEG image of 200 MiB with two kinds of metadata, removed: decoded once",
       [] { return JpegImage(200 * kMiB); },
       TWork::kRemoveAll,
       TOutcome::kRead,
       202 * kMiB,
       {}},
      {"a JPEG image of 300 MiB, removed: its cut spends the budget",
       [] { return JpegImage(300 * kMiB); },
       TWork::kRemoveAll,
       TOutcome::kRefused,
       0,
       {}},
      {"a catalog packet of 60 MiB: inflated no further than its limit",
       [] { return CatalogPacket(60 * kMiB); },
       TWork::kReadPacket,
       TOutcome::kTooLarge,
       kMaxXmpPacketBytes + kMiB,
       {}},
      {"20 object packets of 15 MiB, each within its limit",
       [] { return ObjectPackets(20, 15 * kMiB); },
       TWork::kList,
       TOutcome::kRefused,
       0,
       {}},
      {"four object streams of 250 MiB", [] { return ObjectStreams(4, 250 * kMiB); },
       TWork::kList, TOutcome::kRefused, 0, {}},
      {"five object streams of 60 MiB that the repair of the load reads",
       [] { return ObjectStreams(5, 60 * kMiB, true); },
       TWork::kLoad,
       TOutcome::kRefused,
       0,
       {}},
  };
  for (const TBombCase& c : cases) {
    SCOPED_TRACE(c.shape);
    TVovovODE engine;
    std::vector<TPDFFinding> findings;
    const bool answered = DoWork(engine, c.file(), c.work, findings);
    EXPECT_EQ(answered, c.outcome == TOutcome::kRead);
    if (c.outcome == TOutcome::kRefused) {
      EXPECT_EQ(engine.LastFailure(), kRefusal);
      EXPECT_TRUE(findings.empty());
      continue;
    }
    EXPECT_EQ(engine.LastFailure(), "");
    for (const auto& [kind, detail] : c.findings) {
      EXPECT_TRUE(Lists(findings, kind, detail)) << kind << ": " << detail;
    }
    const TPDFDecodeBudget& budget = engine.SelectedDocument()->DecodeBudget;
    EXPECT_FALSE(budget.Exhausted());
    EXPECT_LE(budget.Spent(), c.mostDecoded);
  }
}

// The segments are cut out of the image as it is decoded and deflated again:
// the image data is the same but for them.
TEST(DecodeBudgetTest, ImageCutAsItDecodesKeepsEveryOtherByte) {
  const uint64_t zeros = 8 * kMiB;
  TVovovODE engine;
  std::vector<TPDFFinding> findings;
  ASSERT_TRUE(DoWork(engine, JpegImage(zeros), TWork::kRemoveAll, findings));
  auto* image = PDFCast<TPDFStream>(engine.SelectedDocument()->FindIndObj(4)->GetObject());
  ASSERT_NE(image, nullptr);
  const std::string jpeg = image->GetDecodedData();
  const std::string head = JpegHead();
  const std::string exif = test::JpegSegment(0xE1, std::string("Exif\0\0MM", 8));
  const std::string comment = test::JpegSegment(0xFE, "scanned");
  const std::string kept = "\xFF\xD8" + head.substr(2 + exif.size() + comment.size());
  ASSERT_EQ(jpeg.size(), kept.size() + zeros + 2);
  EXPECT_EQ(jpeg.substr(0, kept.size()), kept);
  EXPECT_EQ(jpeg.find_first_not_of('\0', kept.size()), jpeg.size() - 2);
  EXPECT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9");
}

// Decoded object streams past their bound are dropped and decoded again:
// every object stays readable, in the document and in a copy written of it.
TEST(DecodeBudgetTest, ObjectStreamsHeldWithinTheirBound) {
  TVovovODE engine;
  std::vector<TPDFFinding> findings;
  ASSERT_TRUE(DoWork(engine, ObjectStreams(3, 30 * kMiB), TWork::kLoad, findings));
  TPDFDocument& document = *engine.SelectedDocument();
  for (int number = 10; number < 13; ++number) {
    auto* font = PDFCast<TPDFDictionary>(document.FindIndObj(number)->GetObject());
    ASSERT_NE(font, nullptr) << number;
    EXPECT_EQ(font->GetTypeName(), "Font") << number;
    EXPECT_LE(document.ObjectStreams.HeldBytes(), kMaxHeldObjectStreamBytes) << number;
  }
  TVovovODEMemoryStream written;
  ASSERT_TRUE(document.SaveToStream(written));
  EXPECT_LE(document.ObjectStreams.HeldBytes(), kMaxHeldObjectStreamBytes);
  bool loaded = false;
  auto copy = test::LoadPdf(written.Data(), loaded);
  ASSERT_TRUE(loaded);
  for (int number = 10; number < 13; ++number) {
    auto* font = PDFCast<TPDFDictionary>(copy->FindIndObj(number)->GetObject());
    ASSERT_NE(font, nullptr) << number;
    EXPECT_EQ(font->GetTypeName(), "Font") << number;
  }
  EXPECT_FALSE(document.DecodeBudget.Exhausted());
}

// A stream of a store whose budget has budget bytes, holding zeros zero
// bytes deflated.
struct TBudgetedStream {
  TBudgetedStream(uint64_t budgetBytes, uint64_t zeros) {
    budget.Reset(budgetBytes);
    store.SetDecodeBudget(&budget);
    stream = store.MakeStream(test::DeflateAroundZeros({}, zeros));
    stream->GetDictionary()->SetValue("Filter", store.MakeName("FlateDecode"));
  }
  TPDFDecodeBudget budget;
  TPDFStructure store;
  TPDFStream* stream = nullptr;
};

// Both decoders charge what they produce: a stream past the limit of its
// purpose is not decoded (the budget keeps what is left), one past what is
// left of the budget spends it, without passing the purpose's limit.
TEST(DecodeBudgetTest, DecodersChargeWhatTheyProduce) {
  const struct {
    const char* what;
    uint64_t budget, zeros;
    size_t limit;
    bool decoded, limitPassed, exhausted;
    uint64_t spent;
    TPiecesEnd end;
  } cases[] = {
      {"within both", 10 * kMiB, kMiB, 2 * kMiB, true, false, false, kMiB, TPiecesEnd::kWhole},
      {"past the purpose's limit", 10 * kMiB, 3 * kMiB, 2 * kMiB, false, true, false,
       2 * kMiB + 1, TPiecesEnd::kLimitPassed},
      {"past the budget", 2 * kMiB, 3 * kMiB, 8 * kMiB, false, false, true, 2 * kMiB,
       TPiecesEnd::kBudgetSpent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBudgetedStream whole(c.budget, c.zeros);
    bool passed = false;
    EXPECT_EQ(whole.stream->GetDecodedData(c.limit, &passed).size(), c.decoded ? c.zeros : 0);
    EXPECT_EQ(passed, c.limitPassed);
    EXPECT_EQ(whole.budget.Exhausted(), c.exhausted);
    EXPECT_EQ(whole.budget.Spent(), c.spent);

    TBudgetedStream pieces(c.budget, c.zeros);
    uint64_t handed = 0;
    const TPiecesEnd end = DecodeStreamInPieces(*pieces.stream, c.limit, [&](std::string_view p) {
      handed += p.size();
      return true;
    });
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(pieces.budget.Exhausted(), c.exhausted);
    EXPECT_EQ(handed, c.decoded ? c.zeros : handed);
    EXPECT_LE(pieces.budget.Spent(), c.budget);
  }
}

// A sink that stops early stops the inflating: a reader of the head of the
// data pays for the head only.
TEST(DecodeBudgetTest, DecodingInPiecesStopsWhenTheSinkStops) {
  TBudgetedStream large(kMinDecodeBudgetBytes, 200 * kMiB);
  const TPiecesEnd end =
      DecodeStreamInPieces(*large.stream, kMaxDecodedStreamBytes, [](std::string_view) {
        return false;
      });
  EXPECT_EQ(end, TPiecesEnd::kStopped);
  EXPECT_LE(large.budget.Spent(), kMiB);
}

TEST(DecodeBudgetTest, BudgetFollowsTheFileSize) {
  const struct {
    uint64_t fileSize, total;
  } cases[] = {
      {0, 256 * kMiB},
      {1000, 256 * kMiB},
      {4 * kMiB, 256 * kMiB},
      {10 * kMiB, 640 * kMiB},
      {uint64_t{1} << 62, ~uint64_t{0} / 64 * 64},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TPDFDecodeBudget::ForFileSize(c.fileSize), c.total) << c.fileSize;
  }
  TPDFDecodeBudget budget;
  budget.Reset(TPDFDecodeBudget::ForFileSize(10 * kMiB));
  EXPECT_EQ(budget.Reason(), "the file decompresses to more than 640 MiB; it is not read");
  EXPECT_EQ(budget.Allowed(kMaxObjectStreamBytes), kMaxObjectStreamBytes);
  EXPECT_TRUE(budget.Charge(600 * kMiB));
  EXPECT_EQ(budget.Allowed(kMaxObjectStreamBytes), 40 * kMiB);
  EXPECT_FALSE(budget.Charge(40 * kMiB + 1));
  EXPECT_TRUE(budget.Exhausted());
  EXPECT_EQ(budget.Allowed(kMaxObjectStreamBytes), 0u);
  EXPECT_FALSE(budget.Charge(0));
}

}  // namespace
}  // namespace ostrinel
