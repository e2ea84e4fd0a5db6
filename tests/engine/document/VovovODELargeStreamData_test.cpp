// Stream data of a loaded file is not held for its dictionary: a parse
// leaves long data in the file's bytes, an unreferenced stream is told
// without being parsed into the document, and a save copies the data by
// range, byte for byte, whether the output is a file or memory. qpdf judges
// the files written.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "helpers/OnePagePdf.h"
#include "helpers/TinyPdf.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStructure.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "support/VovovODEStream.h"
#include "support/VovovODEWideFileStream.h"

namespace ostrinel {
namespace {

using testing::AsciiWide;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;

constexpr int kImage = 4;
constexpr int kUnreferenced = 5;

// Bytes that differ from place to place, with "endstream" and ">>" nowhere.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  uint32_t seed = 11;
  for (char& c : bytes) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>('a' + (seed >> 24) % 26);
  }
  return bytes;
}

// One page that draws image kImage (unfiltered) with
// dictionary entries extra, and an unreferenced stream kUnreferenced.
std::string FileWithLargeImage(const std::string& image, const std::string& extra) {
  test::TinyPdf pdf;
  test::AddOnePage(pdf, "", "/Resources << /XObject << /Im1 4 0 R >> >>");
  pdf.Stream(kImage,
             "/Type /XObject /Subtype /Image /Width 1024 /Height 768 /ColorSpace /DeviceCMYK "
             "/BitsPerComponent 8 " + extra,
             image);
  pdf.Stream(kUnreferenced, "", Pattern(200'000));
  return pdf.Finish(pdf.Table("/Root 1 0 R"));
}

std::unique_ptr<TPDFDocument> LoadFile(const std::filesystem::path& path) {
  auto doc = std::make_unique<TPDFDocument>();
  TVovovODEWideFileStream file(AsciiWide(path.string()), TVovovODEWideFileStream::kModeRead);
  EXPECT_TRUE(doc->LoadFromStream(file));
  EXPECT_GE(doc->FileData.Handle(), 0) << "a load from a file maps it";
  return doc;
}

// The image's data as qpdf reads it from the file at path, after a check.
std::string ImageDataByQpdf(const std::filesystem::path& path) {
  const auto check = RunTool({"qpdf", "--check", path.string()});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
  return RunTool({"qpdf", "--show-object=" + std::to_string(kImage), "--raw-stream-data",
                  path.string()})
      .out;
}

struct DictionaryCase {
  const char* name;
  std::string extra;  // entries of the image's dictionary
};

class LargeStreamDataTest : public ::testing::TestWithParam<DictionaryCase> {};

// Dictionaries longer than the first piece the parse reads, and strings in
// them that look like the end of a dictionary or of the data, read as a
// parse of the whole text reads them.
TEST_P(LargeStreamDataTest, ParseLeavesTheDataInTheFileAndASaveCopiesItByteForByte) {
  if (!testing::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  TempDir dir;
  const std::string image = Pattern(512 * 1024 + 4321);
  const auto path = dir.Write("in.pdf", FileWithLargeImage(image, GetParam().extra));
  auto doc = LoadFile(path);
  auto* stream = PDFCast<TPDFStream>(doc->FindIndObj(kImage)->GetObject());
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(stream->RawDataInSource());
  EXPECT_EQ(stream->RawDataView(), image);
  EXPECT_EQ(stream->GetDictionary()->GetIntegerEntry("Width", 0), 1024);
  EXPECT_EQ(stream->GetDictionary()->GetIntegerEntry("Length", 0),
            static_cast<int64_t>(image.size()));
  auto* title = PDFCast<TPDFString>(stream->GetDictionary()->GetValue("Title"));
  if (GetParam().extra.find("/Title") != std::string::npos) {
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetBytes().substr(0, 6), "stream");
  }
  const auto toFile = dir / "out.pdf";
  ASSERT_TRUE(doc->SaveToFile(AsciiWide(toFile.string())));
  EXPECT_EQ(ImageDataByQpdf(toFile), image);
  TVovovODEMemoryStream memory;
  ASSERT_TRUE(doc->SaveToStream(memory));
  EXPECT_EQ(memory.Data(), ReadFile(toFile));
  // Asked for as bytes, the data is copied in once and stays the same.
  EXPECT_EQ(stream->GetRawData(), image);
  EXPECT_FALSE(stream->RawDataInSource());
}

INSTANTIATE_TEST_SUITE_P(
    Dictionaries, LargeStreamDataTest,
    ::testing::Values(
        DictionaryCase{"Short", ""},
        DictionaryCase{"LongerThanAPiece", "/Extra (" + std::string(70'000, 'q') + ")"},
        DictionaryCase{"StringsThatLookLikeEnds",
                       "/Title (stream >> endstream endobj) /Note (\\) >> stream)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The unreferenced stream is told with its size, and neither it nor its
// data is kept parsed by the finder.
TEST(LargeStreamDataFinderTest, UnreferencedStreamIsToldWithoutBeingParsed) {
  TempDir dir;
  const auto path = dir.Write("in.pdf", FileWithLargeImage(Pattern(100'000), ""));
  auto doc = LoadFile(path);
  std::vector<TPDFFinding> findings;
  for (const TPDFMetadataKind& kind : MetadataKinds()) {
    if (kind.Kind == "unreferenced-object") kind.Find(*doc, findings);
  }
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].Detail, "stream, 200000 bytes");
  EXPECT_FALSE(doc->FindIndObj(kUnreferenced)->Parsed);
}

}  // namespace
}  // namespace ostrinel
