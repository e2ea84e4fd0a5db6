/*
 * Spot-checks the constant tables behind the standard fonts. Latin glyphs are found by name and
 * carry a width for a font index and a code for an encoding, while the symbolic fonts use plain
 * width arrays addressed by character code. Names and metrics follow the same font index as the
 * Latin widths, so these tables must keep one common order.
 */
#include "content/VovovODEStandardFontTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ostrinel {
namespace {

using namespace standard_fonts;

// Names are matched exactly, including case. The result points into the table itself and is null
// for an unknown name, so callers assert it before use.
const TPDFLatinGlyph* FindGlyph(const char* name) {
  for (const TPDFLatinGlyph& glyph : kLatinGlyphs) {
    if (std::strcmp(glyph.Name, name) == 0) return &glyph;
  }
  return nullptr;
}

TEST(StandardFontTablesTest, LatinWidthsMatchTheMetricsFiles) {
  struct Case {
    int font;
    const char* glyph;
    int width;
  } const cases[] = {
      {4, "A", 667},           // Helvetica
      {8, "space", 250},       // Times-Roman
      {0, "Euro", 600},        // Courier: a glyph outside StandardEncoding
      {9, "bullet", 350},      // Times-Bold
      {11, "zcaron", 389},     // Times-BoldItalic, the last column
      {5, "germandbls", 611},  // Helvetica-Bold
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TPDFLatinGlyph* glyph = FindGlyph(cases[i].glyph);
    ASSERT_NE(glyph, nullptr) << "case " << i;
    EXPECT_EQ(glyph->Widths[cases[i].font], cases[i].width) << "case " << i;
  }
}

// Code 0 means that the encoding lacks the glyph, not that it sits at character 0. One byte can
// also select different glyphs: 39 is quoteright in Standard but quotesingle in the other three.
TEST(StandardFontTablesTest, LatinCodesFollowTheFourEncodings) {
  struct Case {
    const char* glyph;
    int standard, mac, win, pdf;
  } const cases[] = {
      {"A", 65, 65, 65, 65},              // ASCII: the same everywhere
      {"quoteright", 39, 213, 146, 144},  // Standard keeps the curly quote at 39
      {"quotesingle", 169, 39, 39, 39},
      {"Euro", 0, 0, 128, 160},    // absent from Standard and MacRoman
      {"fi", 174, 222, 0, 147},    // absent from WinAnsi
      {"breve", 198, 249, 0, 24},  // PDFDoc's accents start at 24
      {"ydieresis", 0, 216, 255, 255},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TPDFLatinGlyph* glyph = FindGlyph(cases[i].glyph);
    ASSERT_NE(glyph, nullptr) << "case " << i;
    EXPECT_EQ(glyph->Codes[leStandard], cases[i].standard) << "case " << i;
    EXPECT_EQ(glyph->Codes[leMacRoman], cases[i].mac) << "case " << i;
    EXPECT_EQ(glyph->Codes[leWinAnsi], cases[i].win) << "case " << i;
    EXPECT_EQ(glyph->Codes[lePDFDoc], cases[i].pdf) << "case " << i;
  }
}

// Codes 32 to 254 need 254 - 32 + 1 = 223 entries, so code 65 is entry 33 and code 254 is the
// last, entry 222. Codes without a glyph keep a place with width 0, or the later entries would
// shift.
TEST(StandardFontTablesTest, SymbolicWidthsCoverCodes32To254) {
  EXPECT_EQ(kSymbolicWidthCount, 223);
  EXPECT_EQ(kSymbolWidths[32 - kSymbolicFirstCode], 250);   // space
  EXPECT_EQ(kSymbolWidths[65 - kSymbolicFirstCode], 722);   // Alpha
  EXPECT_EQ(kSymbolWidths[127 - kSymbolicFirstCode], 0);    // no glyph
  EXPECT_EQ(kSymbolWidths[254 - kSymbolicFirstCode], 494);  // bracerightbt
  EXPECT_EQ(kZapfDingbatsWidths[32 - kSymbolicFirstCode], 278);
  EXPECT_EQ(kZapfDingbatsWidths[254 - kSymbolicFirstCode], 918);  // a191
}

TEST(StandardFontTablesTest, MetricsByFontIndex) {
  EXPECT_STREQ(kStandardFontNames[4], "Helvetica");
  EXPECT_STREQ(kStandardFontNames[12], "Symbol");
  EXPECT_EQ(kStandardFontMetrics[4].Ascent, 718);
  // Descent is negative because it is measured downwards from the baseline.
  EXPECT_EQ(kStandardFontMetrics[4].Descent, -207);
  EXPECT_EQ(kStandardFontMetrics[10].ItalicAngle, -15.5);  // Times-Italic
  EXPECT_EQ(kStandardFontMetrics[12].Ascent, 1010);        // Symbol: from its FontBBox
  // The flags are bits of the PDF font descriptor: 1 for fixed pitch, 2 for serif and 32 for a
  // Latin, nonsymbolic font add up to 35.
  EXPECT_EQ(kStandardFontMetrics[0].Flags, 35);            // fixed pitch, serif, Latin
}

}  // namespace
}  // namespace ostrinel
