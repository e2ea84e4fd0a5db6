// `ostrinel show` and `remove --all` on a page that draws a JPEG 2000 image
// made by opj_compress, with metadata boxes put around its code stream in
// every length form: exiftool no longer finds the XMP creator, the image
// keeps every other box byte for byte, pdftoppm draws the page as before,
// and qpdf finds the file sound.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "helpers/Deflate.h"
#include "helpers/OnePagePdf.h"
#include "helpers/TinyJp2.h"
#include "support/Json.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using test::Jp2Box;
using test::Jp2Length;
using testing::RunTool;
using testing::TempDir;

constexpr char kCreator[] = "Jane Scanner";

// A 16 x 16 grey ramp, so that a lost or changed image shows in the pixels.
std::string RampPgm() {
  std::string pgm = "P5\n16 16\n255\n";
  for (int i = 0; i < 256; ++i) pgm += static_cast<char>((i % 16) * 16 + i / 16);
  return pgm;
}

// A one-page PDF whose page draws image, a stream with the filters given.
std::string PageWithImage(const std::string& filter, const std::string& image) {
  test::TinyPdf pdf;
  for (const auto& [number, body] : test::OnePage("",
                                                  "/MediaBox [0 0 16 16] /Contents 5 0 R "
                                                  "/Resources << /XObject << /Im 4 0 R >> >>")) {
    pdf.Object(number, body);
  }
  pdf.Stream(4,
             "/Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceGray "
             "/BitsPerComponent 8 /Filter " +
                 filter,
             image);
  pdf.Stream(5, "", "q 16 0 0 16 0 0 cm /Im Do Q");
  return pdf.Finish(pdf.Table("/Root 1 0 R"));
}

std::set<std::string> ShownKinds(const std::string& path) {
  std::set<std::string> kinds;
  std::optional<testing::JsonValue> shown =
      testing::ParseJson(RunTool({OSTRINEL_CLI_PROGRAM, "show", "--json", path}).out);
  const testing::JsonValue* findings =
      shown && !shown->items.empty() ? shown->items[0].Find("findings") : nullptr;
  if (findings == nullptr) ADD_FAILURE() << "no findings listed for " << path;
  for (const auto& finding : findings ? findings->items : std::vector<testing::JsonValue>{}) {
    kinds.insert(finding.Find("kind")->text);
  }
  return kinds;
}

std::set<std::string> ImageKinds(const std::set<std::string>& kinds) {
  std::set<std::string> image;
  for (const std::string& kind : kinds) {
    if (kind.starts_with("image-")) image.insert(kind);
  }
  return image;
}

class CliJpxImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"opj_compress", "qpdf", "exiftool", "pdftoppm"}) {
      if (!testing::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  }

  // What opj_compress makes of the ramp, as a JP2 file or a bare code stream.
  std::string Compressed(const std::string& name) {
    const std::string pgm = dir_.Write("ramp.pgm", RampPgm()).string();
    const std::string out = (dir_ / name).string();
    const testing::ToolResult run = RunTool({"opj_compress", "-i", pgm, "-o", out, "-n", "1"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return testing::ReadFile(out);
  }

  // The image's JP2 data: qpdf does not take JPXDecode off, so its raw data,
  // inflated by zlib when Flate stands before JPXDecode (the JP2 file is
  // at most room bytes then).
  std::string ImageData(const std::string& path, size_t room = 0) {
    std::string raw = RunTool({"qpdf", "--show-object=4", "--raw-stream-data", path}).out;
    if (room == 0) return raw;
    std::string plain(room, '\0');
    uLongf size = room;
    const auto* in = reinterpret_cast<const Bytef*>(raw.data());
    if (::uncompress(reinterpret_cast<Bytef*>(plain.data()), &size, in, raw.size()) != Z_OK) {
      return "zlib does not inflate the image data";
    }
    plain.resize(size);
    return plain;
  }

  // For each JP2 file, "creator" when exiftool reads the XMP creator in it,
  // else its other XMP tags, else "none": one exiftool run for all.
  std::vector<std::string> ExiftoolXmp(const std::vector<std::string>& files) {
    std::vector<std::string> argv = {"exiftool", "-j", "-G0", "-a", "-XMP:all"};
    argv.insert(argv.end(), files.begin(), files.end());
    const std::optional<testing::JsonValue> tags = testing::ParseJson(RunTool(argv).out);
    std::vector<std::string> seen;
    for (const testing::JsonValue& image : tags ? tags->items : std::vector<testing::JsonValue>{}) {
      const testing::JsonValue* creator = image.Find("XMP:Creator");
      std::string xmp;
      for (const auto& [tag, value] : image.members) {
        if (tag.starts_with("XMP:")) xmp += tag + " ";
      }
      seen.push_back(creator != nullptr && creator->text == kCreator ? "creator"
                     : xmp.empty()                                   ? "none"
                                                                     : xmp);
    }
    return seen;
  }

  std::string Rendered(const std::string& path) {
    return RunTool({"pdftoppm", "-r", "72", "-gray", path}).out;
  }

  TempDir dir_;
};

TEST_F(CliJpxImageTest, RemoveAllCutsTheBoxesAndKeepsThePicture) {
  const std::vector<std::string> top = test::TopJp2Boxes(Compressed("ramp.jp2"));
  ASSERT_EQ(top.size(), 4U) << "opj_compress wrote other boxes than jP, ftyp, jp2h, jp2c";
  const std::string head = top[0] + top[1] + top[2];
  const std::string codeStream = top[3].substr(8);
  const std::string shortBoxes = test::Joined(test::Jp2MetadataBoxes());
  const std::string longBoxes = test::Joined(test::Jp2MetadataBoxes(Jp2Length::kLong));
  const std::string longCode = Jp2Box("jp2c", codeStream, Jp2Length::kLong);
  const std::string codeToTheEnd = Jp2Box("jp2c", codeStream, Jp2Length::kToTheEnd);
  struct Case {
    const char* what;
    std::string filter;
    std::string jp2;    // with its metadata boxes
    std::string plain;  // without them
  };
  const Case cases[] = {
      {"boxes before the code stream", "/JPXDecode", head + shortBoxes + top[3], head + top[3]},
      {"64-bit lengths after the code stream", "/JPXDecode", head + longCode + longBoxes,
       head + longCode},
      {"code stream running to the end", "/JPXDecode", head + shortBoxes + codeToTheEnd,
       head + codeToTheEnd},
      {"behind Flate", "[/FlateDecode /JPXDecode]", head + top[3] + shortBoxes, head + top[3]},
  };
  std::vector<std::string> images, judged;
  for (const Case& c : cases) {
    const bool flate = c.filter.starts_with("[/Flate");
    const size_t room = flate ? c.jp2.size() : 0;
    const std::string path =
        dir_.Write("page.pdf", PageWithImage(c.filter, flate ? test::Deflate(c.jp2) : c.jp2))
            .string();
    EXPECT_EQ(ImageKinds(ShownKinds(path)), (std::set<std::string>{"image-xmp", "image-comment"}))
        << c.what;
    images.push_back(
        dir_.Write("before-" + std::to_string(images.size()) + ".jp2", ImageData(path, room)));
    judged.push_back(std::string(c.what) + ": creator");
    const std::string page = Rendered(path);
    ASSERT_GT(page.size(), 256U) << c.what;

    const testing::ToolResult removed = RunTool({OSTRINEL_CLI_PROGRAM, "remove", "--all", path});
    ASSERT_EQ(removed.exit_code, 0) << c.what << removed.err;
    EXPECT_EQ(ImageKinds(ShownKinds(path)), std::set<std::string>{}) << c.what;
    const std::string image = ImageData(path, room);
    EXPECT_TRUE(image == c.plain) << c.what << ": other bytes of the image changed";
    images.push_back(dir_.Write("after-" + std::to_string(images.size()) + ".jp2", image));
    judged.push_back(std::string(c.what) + ": none");
    EXPECT_TRUE(Rendered(path) == page) << c.what << ": the page looks different";
    EXPECT_EQ(RunTool({"qpdf", "--check", path}).exit_code, testing::kQpdfOk) << c.what;
  }
  const std::vector<std::string> seen = ExiftoolXmp(images);
  ASSERT_EQ(seen.size(), judged.size()) << "exiftool does not read the images";
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(judged[i].substr(0, judged[i].find(": ") + 2) + seen[i], judged[i]);
  }
}

TEST_F(CliJpxImageTest, ABareCodeStreamHasNothingToList) {
  const std::string codeStream = Compressed("ramp.j2k");
  ASSERT_TRUE(codeStream.starts_with("\xFF\x4F\xFF\x51"));
  const std::string path = dir_.Write("page.pdf", PageWithImage("/JPXDecode", codeStream)).string();
  const std::string page = Rendered(path);
  EXPECT_EQ(ImageKinds(ShownKinds(path)), std::set<std::string>{});
  const testing::ToolResult removed = RunTool({OSTRINEL_CLI_PROGRAM, "remove", "--all", path});
  ASSERT_EQ(removed.exit_code, 0) << removed.err;
  EXPECT_TRUE(ImageData(path) == codeStream);
  EXPECT_TRUE(Rendered(path) == page);
}

}  // namespace
}  // namespace ostrinel
