// The kinds of metadata held in pages, images, annotations and old
// revisions, found and removed on a file that holds each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "facade/VovovODE0724.h"
#include "helpers/EveryKindPdf.h"
#include "helpers/HexBytes.h"
#include "helpers/LoadedPdf.h"
#include "helpers/OnePagePdf.h"
#include "helpers/DeepKinds.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStructure.h"
#include "support/TempDir.h"
#include "support/VovovODEStream.h"

namespace ostrinel {

namespace {

using testing::TempDir;

using test::ToHex;

using test::DeepKinds;

// A failed load is recorded without ending the test, since the ASSERT macros cannot be used in a
// function that returns a value.
std::unique_ptr<TPDFDocument> Load(const std::string& bytes) {
  bool loaded = false;
  auto doc = test::LoadPdf(bytes, loaded);
  EXPECT_TRUE(loaded);
  return doc;
}

// "kind | where | detail" of every finding of every kind, sorted.
std::vector<std::string> FindAll(TPDFDocument& doc) {
  std::vector<TPDFFinding> findings;
  for (const TPDFMetadataKind& kind : DeepKinds()) kind.Find(doc, findings);
  std::vector<std::string> lines;
  for (const TPDFFinding& f : findings)
    lines.push_back(f.Kind + " | " + f.Where + " | " + f.Detail);
  // Makes the result independent of the order in which the kinds run and report.
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::string Save(TPDFDocument& doc) {
  TVovovODEMemoryStream stream;
  EXPECT_TRUE(doc.SaveToStream(stream));
  return stream.Data();
}

// Gives null when the document has no object of that number, so callers check the result before
// they use it.
TPDFStream* StreamOf(TPDFDocument& doc, int32_t number) {
  TPDFIndObj* obj = doc.FindIndObj(number);
  return obj != nullptr ? PDFCast<TPDFStream>(obj->GetObject()) : nullptr;
}

// Joined into one text, two lists that differ are shown by gtest as a line-by-line diff.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(DeepCleanKindsTest, FindsEveryKindOfTheFile) {
  std::string file = test::EveryKindPdf();
  auto doc = Load(file);
  auto size = [](const std::string& segment) { return std::to_string(segment.size()) + " bytes"; };
  // Sizes are taken from the helpers that build the file, so the list follows them when they
  // change. The first revision ends just behind the first %%EOF, hence the position found plus the
  // marker's 5 characters.
  std::vector<std::string> expected = {
      "annotation-author | page 1, object 11 0 | Jane Doe",
      "annotation-date | page 1, object 11 0 | /CreationDate D:20240101090000Z",
      "annotation-date | page 1, object 11 0 | /M D:20240102030405Z",
      "annotation-date | page 1, object 12 0 | /M D:20240102030405Z",
      "earlier-revision | revision 1 of 2 | bytes 0 to " + std::to_string(file.find("%%EOF") + 5),
      "embedded-file | object 15 0 | minutes.txt, " +
          std::to_string(test::kEveryKindAttachment.size()) + " bytes",
      "embedded-file-params | object 15 0 | /CreationDate D:20240101090000Z",
      "embedded-file-params | object 15 0 | /ModDate D:20240101100000Z",
      "image-comment | object 6 0 | " + size(test::JpegComment()),
      "image-comment | object 7 0 | " + size(test::JpegComment()),
      "image-exif | object 6 0 | " + size(test::JpegExifWithGps()),
      "image-exif | object 7 0 | " + size(test::JpegExifWithGps()),
      "image-iptc | object 6 0 | " + size(test::JpegPhotoshopIptc()),
      "image-iptc | object 7 0 | " + size(test::JpegPhotoshopIptc()),
      "image-xmp | object 6 0 | " + size(test::JpegXmp()),
      "image-xmp | object 7 0 | " + size(test::JpegXmp()),
      "object-xmp | object 6 0 | XMP packet, " + std::to_string(test::XmpPacketOf("image").size()) +
          " bytes",
      "object-xmp | object 8 0 | XMP packet, " + std::to_string(test::XmpPacketOf("form").size()) +
          " bytes",
      "object-xmp | page 1 | XMP packet, " + std::to_string(test::XmpPacketOf("page").size()) +
          " bytes",
      "piece-info | catalog | Editor",
      "piece-info | object 8 0 | Editor",
      "piece-info | page 1 | Editor",
      "thumbnail | page 1 | 2 x 2 pixels",
      "unreferenced-object | object 16 0 | Old Author",
  };
  // FindAll returns its lines in byte order, so the list, grouped here for reading, has to be
  // brought into the same order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Lines(FindAll(*doc)), Lines(expected));
}

TEST(DeepCleanKindsTest, RemovesEveryRemovableKindAndKeepsTheRest) {
  auto doc = Load(test::EveryKindPdf());
  for (const TPDFMetadataKind& kind : DeepKinds()) {
    // A kind without a remover can only be reported; embedded-file is the one expected to remain
    // below.
    if (kind.Remove != nullptr) {
      EXPECT_TRUE(kind.Remove(*doc)) << kind.Kind;
    }
  }
  // Saving and loading again judges the bytes written, not the state the removers left in memory.
  auto clean = Load(Save(*doc));
  std::vector<std::string> left = FindAll(*clean);
  // Has to hold before left[0] is read; the message lists whatever else survived.
  ASSERT_EQ(left.size(), 1u) << Lines(left);
  EXPECT_TRUE(left[0].starts_with("embedded-file | object 15 0 | minutes.txt")) << left[0];

  // The pictures lose their metadata segments and nothing else; the one
  // behind Flate keeps its filters.
  for (int32_t number : {6, 7}) {
    TPDFStream* image = StreamOf(*clean, number);
    ASSERT_NE(image, nullptr) << number;
    // Decoding undoes the Flate layer of object 7 but leaves the JPEG data itself as it is, so
    // both images can be compared with the same bytes.
    EXPECT_EQ(ToHex(image->GetDecodedData()), ToHex(test::JpegWithoutMetadata())) << number;
  }
  // Object 7 was found not to be null in the loop above. The exact text shows that the cut data
  // was stored under both filters again, in their old order.
  EXPECT_EQ(StreamOf(*clean, 7)->GetDictionary()->GetValue("Filter")->Serialize(),
            "[ /FlateDecode /DCTDecode ]");
  EXPECT_EQ(StreamOf(*clean, 15)->GetDecodedData(), test::kEveryKindAttachment);
  // The field keeps its name, the catalog its packet (the xmp kind's).
  auto* field = PDFCast<TPDFDictionary>(clean->FindIndObj(12)->GetObject());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetValue("T")->Serialize(), "(customer_name)");
  // An index of zero or more means the key is present. The catalog's packet is not among the
  // findings of DeepKinds listed in the test above, so removing those kinds must not touch it.
  EXPECT_GE(clean->GetRoot()->IndexOfKey("Metadata"), 0);
}

// JPEG data that does not parse stays as it is, listed as "not changed"
// before and after; the check of the written file lets it stand.
TEST(DeepCleanKindsTest, DataLeftAloneOnPurposeDoesNotFailTheClean) {
  // After SOI comes a space where the 0xFF of a marker must stand, so the segments cannot be
  // followed and nothing may be cut.
  const std::string damaged = "\xFF\xD8 not a marker";
  const std::string file = test::PdfOfObjects(
      test::OnePage("", "/Resources << /XObject << /Im 4 0 R >> >>",
                    {{4, "stream:/Subtype /Image /Filter /DCTDecode|" + damaged}}));
  TempDir dir;
  const std::string path = dir.Write("damaged.pdf", file).string();
  TVovovODE0724 engine;
  ASSERT_EQ(engine.LoadFromFile(path), 1);
  TVovovODESaveOptions options;
  options.StampModDate = false;
  options.Verify = true;
  // Asks the save to confirm that every kind with a remover is gone. The damaged image is still
  // reported as image-exif afterwards, and the save must succeed all the same.
  for (const TPDFMetadataKind& kind : MetadataKinds()) {
    if (kind.Remove != nullptr) options.AbsentKinds.emplace_back(kind.Kind);
  }
  ASSERT_EQ(engine.RemoveAllMetadata(), 1);
  ASSERT_EQ(engine.SaveToFile(path, options), 1);
  // The save went to the path the file was loaded from, so this reads the written result, and the
  // findings below come from it.
  ASSERT_EQ(engine.LoadFromFile(path), 1);
  std::vector<TPDFFinding> findings = engine.ListFindings();
  // An image that cannot be read is reported once, under image-exif, and not again for the XMP,
  // IPTC and comment kinds.
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].Kind, "image-exif");
  EXPECT_EQ(findings[0].Detail, kNotChangedDetail);
}

}  // namespace
}  // namespace ostrinel
