// Metadata boxes of JPEG 2000 images behind every filter chain: listed by
// the image finders, cut and written back through the same filters where
// the filters can be written, left alone (and said so) where they cannot or
// the boxes do not walk.
#include "inventory/VovovODEJpxImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "filters/VovovODEASCII85.h"
#include "filters/VovovODEASCIIHex.h"
#include "helpers/Deflate.h"
#include "helpers/HexBytes.h"
#include "helpers/LoadedPdf.h"
#include "helpers/OnePagePdf.h"
#include "helpers/PageImagePdf.h"
#include "helpers/TinyJp2.h"
#include "inventory/VovovODEImageMetadata.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

using test::Jp2Box;
using test::ToHex;

// The length is given because the bytes hold zeros: without it the string would end at the first
// one, after 4 bytes instead of 8.
const std::string kCodeStream("\xFF\x4F\xFF\x51\x00\x29\x00\x00", 8);

// The side of the test images, in pixels.
constexpr int kSide = 16;

// The details the image-exif, image-xmp and image-comment finders give, one
// line each in that order; a kind that finds nothing gives no line.
std::string Details(TPDFDocument& doc) {
  // One list collects all three calls, so its order is the order of the calls. Only the first
  // passes true, so an image whose boxes do not walk gives a single line, under image-exif.
  std::vector<TPDFFinding> findings;
  FindImageMetadata(doc, "image-exif", TJpegMetadata::kExif, true, findings);
  FindImageMetadata(doc, "image-xmp", TJpegMetadata::kXmp, false, findings);
  FindImageMetadata(doc, "image-comment", TJpegMetadata::kComment, false, findings);
  std::string details;
  for (const TPDFFinding& finding : findings) {
    EXPECT_EQ(finding.Where, "object 4 0");
    details += finding.Kind + ": " + finding.Detail + "\n";
  }
  return details;
}

// The passes work on the same image one after another, so each reads what the one before wrote
// back. EXIF and IPTC have nothing to cut in these files and must still return true.
void RemoveEveryImageKind(TPDFDocument& doc) {
  for (TJpegMetadata kind :
       {TJpegMetadata::kExif, TJpegMetadata::kXmp, TJpegMetadata::kIptc, TJpegMetadata::kComment}) {
    EXPECT_TRUE(RemoveImageMetadata(doc, kind));
  }
}

// None of these boxes is metadata, so they have to come through the removal byte for byte.
const std::string kHeader = test::kJp2SignatureBox + test::kJp2FileTypeBox +
                            Jp2Box("jp2h", Jp2Box("ihdr", std::string(14, '\0')));

TEST(JpxImageTest, CutsBoxesBehindFiltersThatCanBeWrittenAgain) {
  const std::vector<std::string> boxes = test::Jp2MetadataBoxes();
  const std::string plain = kHeader + Jp2Box("jp2c", kCodeStream);
  // One metadata box follows the code stream, so the cut has to work on both sides of it and join
  // the rest without a gap.
  const std::string jp2 =
      kHeader + boxes[0] + boxes[1] + boxes[2] + Jp2Box("jp2c", kCodeStream) + boxes[3];
  // Sizes are those of whole boxes, headers included. The three comment boxes share one finding
  // with their sizes added up, and their types are named in file order.
  const std::string details = "image-xmp: uuid box, " + std::to_string(boxes[0].size()) +
                              " bytes\n" + "image-comment: 3 boxes (xml, jp2i, uinf), " +
                              std::to_string(boxes[1].size() + boxes[2].size() + boxes[3].size()) +
                              " bytes\n";
  struct Case {
    const char* what;
    std::string entries;
    std::string data;
  };
  const Case cases[] = {
      {"JPX alone", "/Filter /JPXDecode", jp2},
      {"JPX in an array", "/Filter [/JPXDecode]", jp2},
      {"Flate then JPX", "/Filter [/FlateDecode /JPXDecode]", test::Deflate(jp2)},
      {"hex then JPX", "/Filter [/AHx /JPXDecode]", EncodeASCIIHex(jp2)},
      {"ASCII85, Flate, JPX", "/Filter [/A85 /Fl /JPXDecode]", EncodeASCII85(test::Deflate(jp2))},
  };
  for (const Case& c : cases) {
    auto doc = test::LoadPageImage(c.entries, c.data, kSide);
    TPDFStream* image = test::PageImage(*doc);
    // Kept as text from before the removal, so that a filter spelled differently afterwards, such
    // as /Fl turned into /FlateDecode, would show.
    const std::string filters = image->GetDictionary()->GetValue("Filter")->Serialize();
    EXPECT_EQ(Details(*doc), details) << c.what;
    RemoveEveryImageKind(*doc);
    EXPECT_EQ(ToHex(image->GetDecodedData()), ToHex(plain)) << c.what;
    EXPECT_EQ(image->GetDictionary()->GetValue("Filter")->Serialize(), filters) << c.what;
    // The cut changes the size of the encoded data, so /Length must be brought up to date with it;
    // -1 makes a missing entry fail.
    EXPECT_EQ(image->GetDictionary()->GetIntegerEntry("Length", -1),
              static_cast<int32_t>(image->GetRawData().size()))
        << c.what;
    // Nothing may be left for the finders, not even a "not changed" line, so the rewritten boxes
    // must still walk.
    EXPECT_EQ(Details(*doc), "") << c.what;
  }
}

TEST(JpxImageTest, LeavesAloneWhatItCannotWriteOrRead) {
  const std::string xml = Jp2Box("xml ", "<a/>");
  const std::string jp2 = kHeader + xml + Jp2Box("jp2c", kCodeStream);
  // The box is 8 bytes of header and 4 of content, so the text says 12 bytes.
  const std::string xmlDetail = "image-comment: xml box, " + std::to_string(xml.size()) + " bytes";
  struct Case {
    const char* what;
    std::string entries;
    std::string data;
    std::string details;
  };
  // The bare code stream gives no line although an xml box follows it: without the signature in
  // front, nothing is read as boxes. Taking one byte off the end breaks only the last box, jp2c,
  // yet the walk refuses the whole file, so the intact xml box before it is not reported either.
  const Case cases[] = {
      // The engine reads no run-length data: the bytes pass as they are.
      {"a filter the engine cannot write", "/Filter [/RunLengthDecode /JPXDecode]", jp2,
       xmlDetail + ", not changed\n"},
      {"bare code stream", "/Filter /JPXDecode", kCodeStream + xml, ""},
      {"boxes that do not walk", "/Filter /JPXDecode", jp2.substr(0, jp2.size() - 1),
       "image-exif: not changed\n"},
      {"damaged Flate data", "/Filter [/FlateDecode /JPXDecode]", "garbage",
       "image-exif: not changed\n"},
  };
  for (const Case& c : cases) {
    auto doc = test::LoadPageImage(c.entries, c.data, kSide);
    EXPECT_EQ(Details(*doc), c.details) << c.what;
    RemoveEveryImageKind(*doc);
    // The raw bytes must be the very ones loaded, which also rules out decoding the data and
    // encoding it again with the same content.
    EXPECT_EQ(ToHex(test::PageImage(*doc)->GetRawData()), ToHex(c.data)) << c.what;
  }
}

}  // namespace
}  // namespace ostrinel
