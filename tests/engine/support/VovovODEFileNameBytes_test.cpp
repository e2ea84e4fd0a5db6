// File names as bytes: their wide form keeps every byte, the engine's file
// calls act on exactly those bytes, and no other name reaches the file system.
#include "support/VovovODEFileNameBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "helpers/HexBytes.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "support/VovovODEFiles.h"
#include "support/VovovODENativeFileName.h"
#include "support/VovovODEReplacementFile.h"

namespace ostrinel {
namespace {

using namespace std::string_literals;
using testing::ReadFile;
using testing::TempDir;

namespace fs = std::filesystem;

// Every row: the bytes, their wide form, and bytes and wide both give each
// other back.
TEST(FileNameBytesTest, EveryByteSurvivesTheTripToWideAndBack) {
  const struct {
    std::string bytes;
    std::u16string wide;
  } cases[] = {
      {"", u""},
      {"plain.pdf", u"plain.pdf"},  // ASCII
      {"caf\xC3\xA9 \xE2\x98\x83 \xF0\x9F\x98\x80.pdf",
       u"caf\u00E9 \u2603 \U0001F600.pdf"},               // UTF-8 of two, three, four bytes
      {"caf\xE9.pdf", u"caf\xDCE9.pdf"},                  // ISO-8859-1
      {"a\xFF.pdf", u"a\xDCFF.pdf"},                      // never in UTF-8
      {"a\xEF\xBF\xBD.pdf", u"a\uFFFD.pdf"},              // a real U+FFFD is a character
      {"\xE2\x82", u"\xDCE2\xDC82"},                      // cut short at the end
      {"\xF0\x9F\x98x", u"\xDCF0\xDC9F\xDC98x"},          // cut short before ASCII
      {"\xC3\xC3\xA9", u"\xDCC3\u00E9"},                  // a lead, then a whole sequence
      {"\x80\xBF", u"\xDC80\xDCBF"},                      // continuation bytes alone
      {"\xC0\xAF", u"\xDCC0\xDCAF"},                      // overlong '/': no folder
      {"\xE0\x80\xAF", u"\xDCE0\xDC80\xDCAF"},            // overlong, three bytes
      {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},            // an encoded surrogate
      {"\xED\xB3\xA9", u"\xDCED\xDCB3\xDCA9"},            // the UTF-8 of an escape
      {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},  // above U+10FFFF
      {"\xEF\xBB\xBFx\xEF\xBF\xBE", u"\uFEFFx\uFFFE"},    // a mark, a noncharacter
      {"\xFE\xFF.pdf", u"\xDCFE\xDCFF.pdf"},              // the UTF-16BE mark
      {"\x1B[2J\n.pdf", u"\x1B[2J\n.pdf"},                // controls are characters
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(FileNameBytesToWide(cases[i].bytes), cases[i].wide) << "row " << i;
    EXPECT_EQ(WideToFileNameBytes(cases[i].wide), cases[i].bytes) << "row " << i;
    EXPECT_EQ(NativeFileName(cases[i].wide), cases[i].bytes) << "row " << i;
  }
}

// Every single byte and every pair of bytes comes back as it was.
TEST(FileNameBytesTest, AllShortByteStringsRoundTrip) {
  for (int first = 1; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      std::string bytes = {static_cast<char>(first)};
      if (second != 0) bytes += static_cast<char>(second);
      ASSERT_EQ(WideToFileNameBytes(FileNameBytesToWide(bytes)), bytes)
          << "bytes " << first << " " << second;
    }
  }
}

// A surrogate that is neither in a pair nor the escape of a byte of 0x80 or
// above names no bytes; nor does a name with NUL. Neither reaches a file.
TEST(FileNameBytesTest, WideNamesThatNameNoBytesAreRefused) {
  const std::u16string cases[] = {
      u"a\xD800z",  // a high surrogate alone
      u"a\xD800",   // ... at the end
      u"a\xDC2F",   // an "escape" of '/'
      u"\xDC00",    // an "escape" of NUL
      u"\xDE00",    // a low surrogate beyond the escapes
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(WideToFileNameBytes(cases[i]), std::nullopt) << "row " << i;
    EXPECT_EQ(NativeFileName(cases[i]), std::nullopt) << "row " << i;
  }
  EXPECT_EQ(NativeFileName(u"a\0b"s), std::nullopt);
  EXPECT_EQ(WideToFileNameBytes(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");  // a pair is one
}

// The facade's text form: UTF-16BE after FE FF, the name's own bytes otherwise;
// FileNameBytesToPDFText names any bytes in it, also bytes that begin FE FF.
TEST(FileNameBytesTest, TextFormNamesExactlyTheBytes) {
  EXPECT_EQ(PDFTextFileNameToWide("\xFE\xFF\x00"
                                  "c\x00\xE9\xD8\x3D\xDE\x00"s),
            u"c\u00E9\U0001F600");
  EXPECT_EQ(PDFTextFileNameToWide("\xFE\xFF\xFE\xFF\x00x"s), u"x");  // one mark dropped
  EXPECT_EQ(PDFTextFileNameToWide("\xFE\xFF\x41"), u"\x4100");       // an odd last byte
  EXPECT_EQ(PDFTextFileNameToWide("caf\xE9"), u"caf\xDCE9");
  EXPECT_EQ(PDFTextFileNameToWide("\xEF\xBB\xBFx"), u"\uFEFFx");  // a UTF-8 mark stays
  for (const std::string& bytes : {"a\xFF.pdf"s, "\xFE\xFF"s, "\xFE\xFF\xE9/x\xC3\xA9.pdf"s,
                                   "\xFE\xFF\xFE\xFF.pdf"s, "\xFE"s}) {
    EXPECT_EQ(WideToFileNameBytes(PDFTextFileNameToWide(FileNameBytesToPDFText(bytes))), bytes)
        << test::ToHex(bytes);
  }
}

// The engine's file calls (stat, open, the replacement's new file, its rename)
// reach the file of exactly the bytes given, never the look-alike whose name
// holds U+FFFD where the other holds a byte that is not UTF-8.
TEST(FileNameBytesTest, FileCallsActOnTheFileOfThoseBytes) {
  TempDir dir;
  const std::string named = (dir / "a\xFF.pdf").string();
  const std::string lookalike = (dir / "a\xEF\xBF\xBD.pdf").string();
  dir.Write("a\xFF.pdf", "mine");
  dir.Write("a\xEF\xBF\xBD.pdf", "other");
  const std::u16string wide = FileNameBytesToWide(named);
  EXPECT_TRUE(WideFileExists(wide));
  EXPECT_FALSE(WideFileExists(FileNameBytesToWide((dir / "caf\xE9.pdf").string())));
  char buffer[8] = {};
  EXPECT_EQ(OpenWideFileStream(wide, TVovovODEWideFileStream::kModeRead)->Read(buffer, 8), 4);
  EXPECT_EQ(std::string(buffer), "mine");

  auto file = TVovovODEReplacementFile::Create(wide);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->TemporaryPath().rfind((dir / ".a\xFF.pdf.").string(), 0), 0u)
      << file->TemporaryPath();
  EXPECT_TRUE(fs::exists(file->TemporaryPath()));
  ASSERT_EQ(file->Write("new", 3), 3);
  ASSERT_TRUE(file->Commit());
  EXPECT_EQ(ReadFile(named), "new");
  EXPECT_EQ(ReadFile(lookalike), "other");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2);
}

}  // namespace
}  // namespace ostrinel
