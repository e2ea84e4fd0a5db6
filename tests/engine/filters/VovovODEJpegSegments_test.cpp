/*
 * Checks FindJpegMetadata and CutJpegMetadata on JPEG files glued together from the segment
 * constants below, so an expected result is the same concatenation with some pieces left out. The
 * tests compare the kinds found, the bytes kept, and the offsets and sizes reported, first for all
 * kinds together and then for one kind at a time. The last test feeds broken structures and
 * expects no value from either function. An empty list and no value are thus different answers:
 * nothing to cut, and a file that could not be followed.
 */
#include "filters/VovovODEJpegSegments.h"

#include <gtest/gtest.h>

#include <string>

#include "helpers/HexBytes.h"

namespace ostrinel {
namespace {

using test::ToHex;
using K = TJpegMetadata;

// A segment: marker 0xFF m, a two-byte length counting itself, the payload.
std::string Segment(unsigned char marker, const std::string& payload) {
  // "made by a scanner" has 17 bytes, so its length field holds 19 (00 13) and the whole segment
  // takes 21 bytes. The field can state 65535 at most, so a payload must stay within 65533 bytes.
  size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         payload;
}

const std::string kSoi = "\xFF\xD8";
// Must stay above kScan, which appends it: the constants of one file are initialised in the order
// they are written.
const std::string kEoi = "\xFF\xD9";
// The explicit length keeps the zero bytes inside the literal; without it the string would end
// after JFIF. It has to follow each edit of the payload.
const std::string kApp0Segment = Segment(0xE0, std::string("JFIF\0\x01\x02\0\0\x01\0\x01\0\0", 14));
const std::string kExifSegment = Segment(0xE1, std::string("Exif\0\0MM\0*GPS", 14));
const std::string kXmpSegment =
    Segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41));
const std::string kExtendedXmpSegment =
    Segment(0xE1, std::string("http://ns.adobe.com/xmp/extension/\0guid", 39));
const std::string kIccSegment = Segment(0xE2, std::string("ICC_PROFILE\0\x01\x01profile", 21));
// 8 is not an octal digit, so \08BIM is a zero byte followed by the text 8BIM.
const std::string kPhotoshopSegment = Segment(0xED, std::string("Photoshop 3.0\08BIM\x04\x04", 20));
const std::string kCommentSegment = Segment(0xFE, "made by a scanner");
const std::string kAdobeSegment = Segment(0xEE, std::string("Adobe\0d\0\0\0\0\x01", 12));
const std::string kTables = Segment(0xDB, std::string(65, '\x01')) +
                            Segment(0xC0, std::string("\x08\0\x10\0\x10\x01\x01\x11\0", 9)) +
                            Segment(0xC4, std::string(20, '\x02'));
// A scan header, then entropy-coded bytes that hold a stuffed 0xFF00, a
// restart marker and bytes that would read as a COM segment.
const std::string kScan = Segment(0xDA, std::string("\x01\x01\0\0\x3F\0", 6)) +
                          std::string("\x12\xFF\x00\x34\xFF\xD0\xFF\xFE\x00\x04", 10) + "ab" + kEoi;

TEST(JpegSegmentsTest, CutsMetadataAndKeepsEverythingElse) {
  struct Case {
    const char* what;
    std::string jpeg;
    // One entry per segment in file order, so a main and an extended XMP segment give kXmp twice.
    std::vector<TJpegMetadata> kinds;
    std::string kept;
  };
  const Case cases[] = {
      {"every kind beside APP0, ICC and Adobe",
       kSoi + kApp0Segment + kExifSegment + kXmpSegment + kIccSegment + kPhotoshopSegment +
           kCommentSegment + kAdobeSegment + kTables + kScan,
       {K::kExif, K::kXmp, K::kIptc, K::kComment},
       kSoi + kApp0Segment + kIccSegment + kAdobeSegment + kTables + kScan},
      {"no metadata",
       kSoi + kApp0Segment + kTables + kScan,
       {},
       kSoi + kApp0Segment + kTables + kScan},
      {"extended XMP",
       kSoi + kXmpSegment + kExtendedXmpSegment + kScan,
       {K::kXmp, K::kXmp},
       kSoi + kScan},
      {"APP1 and APP13 of other writers stay",
       kSoi + Segment(0xE1, "other") + Segment(0xED, "Adobe_CM") + kScan,
       {},
       kSoi + Segment(0xE1, "other") + Segment(0xED, "Adobe_CM") + kScan},
      {"fill bytes before a marker go with its segment",
       kSoi + "\xFF\xFF" + kCommentSegment + kScan,
       {K::kComment},
       kSoi + kScan},
      {"metadata after the scan stays",
       kSoi + kScan + kCommentSegment,
       {},
       kSoi + kScan + kCommentSegment},
      {"tables only, ended by EOI",
       kSoi + kCommentSegment + kTables + kEoi,
       {K::kComment},
       kSoi + kTables + kEoi},
      {"bytes after EOI stay",
       kSoi + kExifSegment + kEoi + "tail",
       {K::kExif},
       kSoi + kEoi + "tail"},
      {"scan without EOI stays as it is",
       kSoi + kCommentSegment + Segment(0xDA, "x") + "data",
       {K::kComment},
       kSoi + Segment(0xDA, "x") + "data"},
      {"empty comment", kSoi + Segment(0xFE, "") + kScan, {K::kComment}, kSoi + kScan},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    auto segments = FindJpegMetadata(c.jpeg);
    // Guards the dereference below. A file without metadata must get past this with an empty list.
    ASSERT_TRUE(segments.has_value()) << i << " " << c.what;
    std::vector<TJpegMetadata> kinds;
    for (const TJpegSegment& segment : *segments) kinds.push_back(segment.Kind);
    EXPECT_EQ(kinds, c.kinds) << i << " " << c.what;
    auto cut = CutJpegMetadata(c.jpeg);
    ASSERT_TRUE(cut.has_value()) << i << " " << c.what;
    EXPECT_EQ(ToHex(*cut), ToHex(c.kept)) << i << " " << c.what;
  }
}

// Offsets count from the start of the file, and sizes include the marker and the length field. SOI
// takes 2 bytes and APP0 18, so Exif starts at 20 with size 18, and the comment at 38 with size
// 21.
TEST(JpegSegmentsTest, GivesPlaceAndSizeOfEachSegment) {
  std::string jpeg = kSoi + kApp0Segment + kExifSegment + kCommentSegment + kScan;
  auto segments = FindJpegMetadata(jpeg);
  ASSERT_TRUE(segments.has_value());
  ASSERT_EQ(segments->size(), 2u);
  EXPECT_EQ((*segments)[0].Offset, kSoi.size() + kApp0Segment.size());
  EXPECT_EQ((*segments)[0].Size, kExifSegment.size());
  EXPECT_EQ(jpeg.substr((*segments)[1].Offset, (*segments)[1].Size), kCommentSegment);
}

TEST(JpegSegmentsTest, CutsOneKindAndKeepsTheOthers) {
  const std::string head = kSoi + kApp0Segment;
  const std::string jpeg =
      head + kExifSegment + kXmpSegment + kPhotoshopSegment + kCommentSegment + kScan;
  struct Case {
    TJpegMetadata kind;
    std::string kept;
  };
  // Each row leaves out one segment; kIptc takes the whole Photoshop APP13 segment with it.
  const Case cases[] = {
      {K::kExif, head + kXmpSegment + kPhotoshopSegment + kCommentSegment + kScan},
      {K::kXmp, head + kExifSegment + kPhotoshopSegment + kCommentSegment + kScan},
      {K::kIptc, head + kExifSegment + kXmpSegment + kCommentSegment + kScan},
      {K::kComment, head + kExifSegment + kXmpSegment + kPhotoshopSegment + kScan},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto cut = CutJpegMetadata(jpeg, cases[i].kind);
    ASSERT_TRUE(cut.has_value()) << i;
    EXPECT_EQ(ToHex(*cut), ToHex(cases[i].kept)) << i;
  }
  // Without SOI the call for one kind gives no value either, rather than handing the input back
  // unchanged.
  EXPECT_FALSE(CutJpegMetadata(kApp0Segment + kScan, K::kExif).has_value());
}

TEST(JpegSegmentsTest, LeavesDataAloneWhoseStructureDoesNotParse) {
  struct Case {
    const char* what;
    std::string jpeg;
  };
  // Several inputs hold an intact comment segment ahead of the break, and still no partial result
  // may come back. The shortened comment declares 19 bytes while 18 are left. Running out of data
  // after APP0 is refused, whereas the first test accepts a file without a scan because EOI closes
  // it.
  const Case cases[] = {
      {"empty", ""},
      {"SOI only half", "\xFF"},
      {"no SOI", kApp0Segment + kCommentSegment + kScan},
      {"ends before any scan", kSoi + kCommentSegment + kApp0Segment},
      {"ends inside fill bytes", kSoi + kCommentSegment + "\xFF\xFF"},
      {"ends inside a length", kSoi + kCommentSegment + "\xFF\xFE\x00"},
      {"segment runs past the end", kSoi + kCommentSegment.substr(0, kCommentSegment.size() - 1)},
      {"length below two", kSoi + std::string("\xFF\xFE\x00\x01", 4) + kScan},
      {"byte where a marker must stand", kSoi + kCommentSegment + "x" + kScan},
      {"stuffed zero outside a scan", kSoi + std::string("\xFF\x00", 2) + kScan},
      {"second SOI", kSoi + kCommentSegment + kSoi + kScan},
      {"scan header runs past the end", kSoi + kCommentSegment + "\xFF\xDA\x00\x09\x01"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_FALSE(FindJpegMetadata(cases[i].jpeg).has_value()) << i << " " << cases[i].what;
    EXPECT_FALSE(CutJpegMetadata(cases[i].jpeg).has_value()) << i << " " << cases[i].what;
  }
}

}  // namespace
}  // namespace ostrinel
