// `ostrinel show` and `ostrinel remove --all`, run as a user runs them, on
// small files that decompress to far more than their decode budget: the
// command fails for the file with the budget's reason, exits with 1, says
// "refused" in its JSON line and writes nothing. Files within the budget are
// read, and what they hide is reported without being inflated; qpdf judges
// what a remove writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "helpers/Deflate.h"
#include "helpers/OnePagePdf.h"
#include "helpers/TinyJpeg.h"
#include "helpers/TinyPdf.h"
#include "helpers/ZerosDeflate.h"
#include "support/Json.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::JsonValue;
using testing::RunTool;
using testing::TempDir;

constexpr uint64_t kMiB = uint64_t{1} << 20;
const std::string kTwice = "/Filter [/FlateDecode /FlateDecode]";
const std::string kRefusal = "the file decompresses to more than 256 MiB; it is not read";

std::string Twice(std::string_view head, uint64_t zeros, std::string_view tail = {}) {
  return test::Deflate(test::DeflateAroundZeros(head, zeros, tail));
}

// A file of objects (number -> body; "stream:<entries>|<bytes>" makes a
// stream) with a classic table, as PdfOfObjects of the engine's tests.
std::string PdfOf(const std::map<int, std::string>& objects) {
  test::TinyPdf pdf;
  for (const auto& [number, body] : objects) {
    if (!body.starts_with("stream:")) {
      pdf.Object(number, body);
      continue;
    }
    const size_t bar = body.find('|');
    pdf.Stream(number, body.substr(7, bar - 7), body.substr(bar + 1));
  }
  return pdf.Finish(pdf.Table("/Root 1 0 R"));
}

// count form XObjects of the page, each with a packet of bytes zero bytes.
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
  return PdfOf(
      test::OnePage("", "/Resources << /XObject << " + forms + ">> >>", objects));
}

// Fonts 10.. of the page, each alone in object stream 20.. of its text and
// zeros zero bytes, listed by a cross-reference stream; with repaired,
// startxref points nowhere and the load scans the file for the objects.
std::string ObjectStreams(int count, uint64_t zeros, bool repaired) {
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

// The one JSON line the command printed, parsed.
std::optional<JsonValue> Line(const testing::ToolResult& run) {
  return testing::ParseJson(run.out.substr(0, run.out.find('\n')));
}

std::string Member(const std::optional<JsonValue>& line, const std::string& key) {
  const JsonValue* value = line ? line->Find(key) : nullptr;
  return value != nullptr ? value->text : std::string("(no \"" + key + "\")");
}

TEST(CliDecodeBudgetTest, FilesPastTheBudgetAreRefusedAndNotWritten) {
  const struct {
    const char* shape;
    std::function<std::string()> file;
  } cases[] = {
      {"four object streams of 250 MiB", [] { return ObjectStreams(4, 250 * kMiB, false); }},
      {"five object streams of 60 MiB read by the repair of the load",
       [] { return ObjectStreams(5, 60 * kMiB, true); }},
      {"20 object packets of 15 MiB", [] { return ObjectPackets(20, 15 * kMiB); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    TempDir dir;
    const std::string bytes = c.file();
    const std::string path = dir.Write("bomb.pdf", bytes).string();

    const testing::ToolResult shown = RunTool({OSTRINEL_CLI_PROGRAM, "show", "--jsonl", path});
    EXPECT_EQ(shown.exit_code, 1);
    EXPECT_EQ(Member(Line(shown), "status"), "refused");
    EXPECT_NE(Member(Line(shown), "message").find(kRefusal), std::string::npos)
        << Member(Line(shown), "message");

    const testing::ToolResult removed =
        RunTool({OSTRINEL_CLI_PROGRAM, "remove", "--all", "--jsonl", path});
    EXPECT_EQ(removed.exit_code, 1);
    EXPECT_EQ(Member(Line(removed), "status"), "refused");
    EXPECT_NE(removed.err.find("Clear Metadata Information Error!"), std::string::npos)
        << removed.err;
    EXPECT_NE(removed.err.find(kRefusal), std::string::npos) << removed.err;
    // Nothing written: the file as it was, alone in its folder.
    EXPECT_TRUE(testing::ReadFile(path) == bytes) << "the file was written";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
  }
}

// Within the budget: attachments are listed with the size their /Params
// state, or none, and never inflated; a packet past its own limit fails the
// file as before, with its own message.
TEST(CliDecodeBudgetTest, WhatStaysWithinTheBudgetIsReported) {
  TempDir dir;
  const std::string data = Twice({}, 64 * kMiB);
  std::map<int, std::string> objects;
  std::string names;
  for (int i = 0; i < 400; ++i) {
    const int spec = 10 + 2 * i;
    const std::string params = i == 0 ? "/Params << /Size 67108864 >> " : "";
    names += "(a" + std::to_string(i) + ") " + std::to_string(spec) + " 0 R ";
    objects[spec] = "<< /Type /Filespec /F (zeros" + std::to_string(i) + ".bin) /EF << /F " +
                    std::to_string(spec + 1) + " 0 R >> >>";
    objects[spec + 1] = "stream:/Type /EmbeddedFile " + params + kTwice + "|" + data;
  }
  const std::string attachments = dir.Write("attachments.pdf",
                                            PdfOf(test::OnePage(
                                                "/Names << /EmbeddedFiles << /Names [ " + names +
                                                    "] >> >>",
                                                test::kLetterPage, objects)))
                                      .string();
  const testing::ToolResult listed = RunTool({OSTRINEL_CLI_PROGRAM, "show", attachments});
  EXPECT_EQ(listed.exit_code, 0) << listed.err;
  EXPECT_NE(listed.out.find("zeros0.bin, 67108864 bytes"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("zeros399.bin, size not stated"), std::string::npos);

  const std::string packet = dir.Write(
      "packet.pdf", PdfOf(test::OnePage(
                        "/Metadata 4 0 R", test::kLetterPage,
                        {{4, "stream:/Type /Metadata /Subtype /XML " + kTwice + "|" +
                                 Twice({}, 60 * kMiB)}})))
                                .string();
  const testing::ToolResult shown = RunTool({OSTRINEL_CLI_PROGRAM, "show", "--jsonl", packet});
  EXPECT_EQ(shown.exit_code, 1);
  EXPECT_EQ(Member(Line(shown), "status"), "failed");
  EXPECT_NE(shown.err.find("larger than 16 MiB"), std::string::npos) << shown.err;
}

// A JPEG image behind two Flate filters loses its metadata segments to
// `remove --all`, cut as the image decodes and deflated again as it is cut:
// qpdf finds the written file sound, mutool decodes the same pixels from it,
// and the program finds no image metadata left.
TEST(CliDecodeBudgetTest, RemoveCutsAJpegImageBehindFlate) {
  for (const char* tool : {"qpdf", "mutool"}) {
    if (!testing::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  TempDir dir;
  const std::string path =
      dir.Write("image.pdf",
                PdfOf(test::OnePage(
                    "", "/Resources << /XObject << /Im 4 0 R >> >>",
                    {{4, "stream:/Subtype /Image /Width 32 /Height 32 /ColorSpace /DeviceGray "
                         "/BitsPerComponent 8 /Filter [/FlateDecode /FlateDecode /DCTDecode]|" +
                             test::Deflate(test::Deflate(test::JpegWithEveryMetadata()))}})))
          .string();
  const testing::ToolResult listed = RunTool({OSTRINEL_CLI_PROGRAM, "show", "--jsonl", path});
  ASSERT_NE(listed.out.find("\"kind\":\"image-exif\""), std::string::npos) << listed.out;
  const testing::ToolResult before = RunTool({"mutool", "show", "-b", path, "4"});
  ASSERT_EQ(before.exit_code, 0) << before.err;
  ASSERT_FALSE(before.out.empty());

  const testing::ToolResult removed = RunTool({OSTRINEL_CLI_PROGRAM, "remove", "--all", path});
  ASSERT_EQ(removed.exit_code, 0) << removed.err;
  const testing::ToolResult check = RunTool({"qpdf", "--check", path});
  EXPECT_EQ(check.exit_code, testing::kQpdfOk) << check.out << check.err;
  const testing::ToolResult after = RunTool({"mutool", "show", "-b", path, "4"});
  EXPECT_EQ(after.out, before.out);
  const testing::ToolResult shown = RunTool({OSTRINEL_CLI_PROGRAM, "show", "--jsonl", path});
  EXPECT_EQ(Member(Line(shown), "status"), "ok");
  EXPECT_EQ(shown.out.find("\"kind\":\"image-"), std::string::npos) << shown.out;
}

}  // namespace
}  // namespace ostrinel
