// Metadata segments of JPEG images behind every filter chain: cut and
// written back through the same filters where the filters can be written,
// left alone (and said so) where they cannot or the data does not parse.
#include "inventory/VovovODEImageMetadata.h"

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
#include "helpers/TinyJpeg.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

using test::ToHex;

constexpr TJpegMetadata kEverySegmentKind[] = {TJpegMetadata::kExif, TJpegMetadata::kXmp,
                                               TJpegMetadata::kIptc, TJpegMetadata::kComment};

// The side of the test images, in pixels.
constexpr int kSide = 32;

// Hands back the Detail of the one EXIF finding. Any other count comes back as text such as
// "findings: 0", so the caller's comparison fails with that count in its message and findings[0]
// is not read from an empty list.
std::string ExifDetail(TPDFDocument& doc) {
  std::vector<TPDFFinding> findings;
  // The true asks for an image that cannot be read to be listed under this kind too, which gives
  // the bare "not changed" details expected below.
  FindImageMetadata(doc, "image-exif", TJpegMetadata::kExif, true, findings);
  if (findings.size() != 1) return "findings: " + std::to_string(findings.size());
  EXPECT_EQ(findings[0].Where, "object 4 0");
  return findings[0].Detail;
}

// RemoveImageMetadata has to return true even for an image it leaves alone, so whether anything
// was cut can only be told from the stream afterwards.
void RemoveEverySegmentKind(TPDFDocument& doc) {
  for (TJpegMetadata kind : kEverySegmentKind) EXPECT_TRUE(RemoveImageMetadata(doc, kind));
}

TEST(ImageMetadataTest, CutsSegmentsBehindFiltersThatCanBeWrittenAgain) {
  const std::string jpeg = test::JpegWithEveryMetadata();
  const std::string exif = std::to_string(test::JpegExifWithGps().size()) + " bytes";
  struct Case {
    const char* what;
    std::string entries;
    std::string data;
  };
  // The data is encoded in the reverse of the /Filter order, since a reader undoes the first
  // filter first: for [/A85 /Fl /DCT] the JPEG is deflated, then written as ASCII85.
  const Case cases[] = {
      {"DCT alone", "/Filter /DCTDecode", jpeg},
      {"DCT in an array", "/Filter [/DCTDecode]", jpeg},
      {"Flate then DCT", "/Filter [/FlateDecode /DCTDecode]", test::Deflate(jpeg)},
      {"hex then DCT", "/Filter [/ASCIIHexDecode /DCTDecode]", EncodeASCIIHex(jpeg)},
      {"short names", "/Filter [/A85 /Fl /DCT]", EncodeASCII85(test::Deflate(jpeg))},
      {"Flate without a predictor",
       "/Filter [/FlateDecode /DCTDecode] /DecodeParms [<< "
       "/Predictor 1 >> << /ColorTransform 0 >>]",
       test::Deflate(jpeg)},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    auto doc = test::LoadPageImage(c.entries, c.data, kSide);
    TPDFStream* image = test::PageImage(*doc);
    const std::string filters = image->GetDictionary()->GetValue("Filter")->Serialize();
    EXPECT_EQ(ExifDetail(*doc), exif) << i << " " << c.what;
    RemoveEverySegmentKind(*doc);
    // Decoding undoes the filters in front of DCT but not DCT itself, so the comparison is between
    // JPEG files, not pixels.
    EXPECT_EQ(ToHex(image->GetDecodedData()), ToHex(test::JpegWithoutMetadata()))
        << i << " " << c.what;
    EXPECT_EQ(image->GetDictionary()->GetValue("Filter")->Serialize(), filters) << i;
    // The fallback of -1 can equal no size, so a missing /Length fails here just as one left at
    // the size before the cut does.
    EXPECT_EQ(image->GetDictionary()->GetIntegerEntry("Length", -1),
              static_cast<int32_t>(image->GetRawData().size()))
        << i;
  }
}

TEST(ImageMetadataTest, LeavesAloneWhatItCannotWriteOrRead) {
  const std::string jpeg = test::JpegWithEveryMetadata();
  const std::string exif = std::to_string(test::JpegExifWithGps().size()) + " bytes";
  struct Case {
    const char* what;
    std::string entries;
    std::string data;
    std::string detail;
  };
  // A size in front of "not changed" means the segments were read but could not be written back;
  // without it they could not be read. In the predictor case /Columns spans the whole JPEG, so the
  // data is a single PNG row, and the zero byte in front is that row's filter type, None.
  const Case cases[] = {
      // The engine reads no run-length data: the bytes pass as they are.
      {"a filter the engine cannot write", "/Filter [/RunLengthDecode /DCTDecode]", jpeg,
       exif + ", not changed"},
      {"Flate with a PNG predictor",
       "/Filter [/FlateDecode /DCTDecode] /DecodeParms [<< /Predictor 10 /Columns " +
           std::to_string(jpeg.size()) + " >> null]",
       test::Deflate(std::string(1, '\0') + jpeg), exif + ", not changed"},
      {"no JPEG marker structure", "/Filter /DCTDecode", "not a JPEG file", "not changed"},
      {"cut short inside a segment", "/Filter /DCTDecode", jpeg.substr(0, 60), "not changed"},
      {"damaged Flate data", "/Filter [/FlateDecode /DCTDecode]", "garbage", "not changed"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    auto doc = test::LoadPageImage(c.entries, c.data, kSide);
    EXPECT_EQ(ExifDetail(*doc), c.detail) << i << " " << c.what;
    RemoveEverySegmentKind(*doc);
    // Raw bytes are compared because the damaged data has no decoded form, and because encoding
    // the same content anew would also count as a change.
    EXPECT_EQ(ToHex(test::PageImage(*doc)->GetRawData()), ToHex(c.data)) << i << " " << c.what;
  }
}

TEST(ImageMetadataTest, ListsAnUnreadableImageUnderOneKindOnly) {
  auto doc = test::LoadPageImage("/Filter /DCTDecode", "not a JPEG file", kSide);
  std::vector<TPDFFinding> findings;
  FindImageMetadata(*doc, "image-xmp", TJpegMetadata::kXmp, false, findings);
  FindImageMetadata(*doc, "image-comment", TJpegMetadata::kComment, false, findings);
  // Both calls append to the same list, so one check covers both kinds.
  EXPECT_TRUE(findings.empty());
}

}  // namespace
}  // namespace ostrinel
