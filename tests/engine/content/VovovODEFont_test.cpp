/*
 * Checks how a standard font number becomes a PDF font dictionary, a width table and metrics.
 * Tests that need numbered objects build a RegisteringStore and pass its font list and counter to
 * AddStandardFontTo; the others call TPDFFont directly on a bare TPDFStructure. AddStandardFontTo
 * takes an index from 0 while SetStandardFont takes a number from 1, so index 4 and number 5 both
 * mean Helvetica. Widths are read by character code, relative to the font's first code.
 */
#include "content/VovovODEFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

// A store whose new-object handler numbers objects from 10 on, like a document.
struct RegisteringStore {
  // The handler captures this, so a copy of it would still write into the first object's list.
  // Build the struct in place and do not copy or move it.
  RegisteringStore() {
    store.OnNewIndirectObject = [this](TPDFObject*, int32_t& number, int32_t& generation,
                                       TPDFObject* object) {
      registered.push_back(object);
      // The object is already in the list here, so the first one gets 10 + 1 - 1 = 10 and the
      // second gets 11.
      number = 10 + static_cast<int32_t>(registered.size()) - 1;
      generation = 0;
    };
  }
  // Members are destroyed in reverse order, so the fonts go before the store they were created
  // with.
  TPDFStructure store;
  std::vector<TPDFObject*> registered;
  std::vector<std::unique_ptr<TPDFFont>> fonts;
  int32_t fontCounter = 0;
};

// The table begins at FirstCode, not at code 0: with a first code of 24, 'A' (65) is entry 41. The
// range is not checked here, so pass a code between FirstCode and LastCode.
int WidthOf(const TPDFFont& font, int code) {
  return font.Widths()[code - font.FirstCode()];
}

TEST(Font, StandardFontsGetTheirDictionaryWidthsAndMetrics) {
  struct Case {
    int index;
    const char* dictionary;
    int firstCode, lastCode;
    int code, width;  // one width from the font's metrics file
    int ascent;
  } const cases[] = {
      {4, "/BaseFont /Helvetica\n/Encoding /WinAnsiEncoding\n", 24, 255, 'A', 667, 718},
      {8, "/BaseFont /Times-Roman\n/Encoding /WinAnsiEncoding\n", 24, 255, ' ', 250, 683},
      {4, "/BaseFont /Helvetica\n/Encoding /WinAnsiEncoding\n", 24, 255, 160, 278,
       718},  // as space
      {4, "/BaseFont /Helvetica\n/Encoding /WinAnsiEncoding\n", 24, 255, 128, 556, 718},  // Euro
      {0, "/BaseFont /Courier\n/Encoding /WinAnsiEncoding\n", 24, 255, 24, 0, 629},  // no glyph
      {11, "/BaseFont /Times-BoldItalic\n/Encoding /WinAnsiEncoding\n", 24, 255, 255, 444, 683},
      {12, "/BaseFont /Symbol\n", 32, 254, 'A', 722, 1010},       // Alpha
      {13, "/BaseFont /ZapfDingbats\n", 32, 254, 254, 918, 820},  // a191
  };
  // The Latin fonts name an encoding and span 24 to 255, which makes 232 widths. Symbol and
  // ZapfDingbats have no Encoding entry and span 32 to 254, which makes 223.
  for (size_t i = 0; i < std::size(cases); ++i) {
    RegisteringStore doc;
    TPDFFont* font = AddStandardFontTo(doc.store, doc.fonts, doc.fontCounter, cases[i].index);
    ASSERT_NE(font, nullptr) << "row " << i;
    EXPECT_EQ(font->FontDictionary()->Serialize(),
              std::string("<<\n/Type /Font\n/Subtype /Type1\n") + cases[i].dictionary + ">>\n")
        << "row " << i;
    EXPECT_EQ(font->FirstCode(), cases[i].firstCode) << "row " << i;
    EXPECT_EQ(font->LastCode(), cases[i].lastCode) << "row " << i;
    EXPECT_EQ(font->Widths().size(), size_t(cases[i].lastCode - cases[i].firstCode + 1))
        << "row " << i;
    EXPECT_EQ(WidthOf(*font, cases[i].code), cases[i].width) << "row " << i;
    EXPECT_EQ(font->Metrics().Ascent, cases[i].ascent) << "row " << i;
  }
}

TEST(Font, AddStandardFontRegistersCountsAndKeepsOrder) {
  RegisteringStore doc;
  TPDFFont* first = AddStandardFontTo(doc.store, doc.fonts, doc.fontCounter, 4);
  TPDFFont* second = AddStandardFontTo(doc.store, doc.fonts, doc.fontCounter, 12);
  ASSERT_EQ(doc.fonts.size(), 2u);
  EXPECT_EQ(doc.fonts[0].get(), first);
  EXPECT_EQ(doc.fonts[1].get(), second);
  EXPECT_EQ(doc.fontCounter, 2);
  // Two fonts give two registrations, so a font must hand the store its dictionary and nothing
  // else.
  ASSERT_EQ(doc.registered.size(), 2u);
  EXPECT_EQ(doc.registered[0], first->FontDictionary());
  EXPECT_TRUE(first->IsReady());
  EXPECT_EQ(first->BaseFontName(), "Helvetica");
  ASSERT_NE(second->FontReference(), nullptr);
  EXPECT_EQ(second->FontReference()->Serialize(), "11 0 R");
  for (const TPDFFont* font : {first, second}) {
    const std::string& name = font->ResourceName();
    // Nine characters of prefix and eight hexadecimal digits make 17, which is why the digit check
    // starts at position 9.
    EXPECT_EQ(name.size(), 17u) << name;
    EXPECT_EQ(name.rfind("VovovODEF", 0), 0u) << name;
    EXPECT_EQ(name.find_first_not_of("0123456789abcdefABCDEF", 9), std::string::npos) << name;
  }
  EXPECT_NE(first->ResourceName(), second->ResourceName());
}

// The two values lie just outside the valid range 0 to 13. A refused index must leave the list,
// the counter and the store as they were.
TEST(Font, AnIndexOutsideTheStandardFontsAddsNothing) {
  for (int index : {-1, 14}) {
    RegisteringStore doc;
    EXPECT_EQ(AddStandardFontTo(doc.store, doc.fonts, doc.fontCounter, index), nullptr) << index;
    EXPECT_TRUE(doc.fonts.empty()) << index;
    EXPECT_EQ(doc.fontCounter, 0) << index;
    EXPECT_TRUE(doc.registered.empty()) << index;
  }
}

TEST(Font, AStoreWithoutNewObjectHandlerLeavesTheFontNotReady) {
  TPDFStructure store;
  TPDFFont font(store, "VovovODEF00000000");
  // Choosing the font and filling its widths needs no object number; just the reference, and with
  // it readiness, depends on the handler.
  EXPECT_TRUE(font.SetStandardFont("Helvetica", 5));
  EXPECT_FALSE(font.IsReady());
  EXPECT_EQ(font.FontReference(), nullptr);
  EXPECT_EQ(WidthOf(font, 'A'), 667);
}

TEST(Font, LoadWidthsFollowsTheEncodingAsked) {
  struct Case {
    standard_fonts::TPDFLatinEncoding encoding;
    int code, width;
  } const cases[] = {
      {standard_fonts::leMacRoman, 128, 667},   // Adieresis
      {standard_fonts::leStandard, 225, 1000},  // AE
      {standard_fonts::lePDFDoc, 24, 333},      // breve
      {standard_fonts::lePDFDoc, 160, 556},     // Euro; only WinAnsi maps 160 to the space
      {standard_fonts::leStandard, 160, 0},     // no glyph
  };
  TPDFStructure store;
  TPDFFont font(store, "VovovODEF00000000");
  ASSERT_TRUE(font.SetStandardFont("Helvetica", 5));
  for (size_t i = 0; i < std::size(cases); ++i) {
    // One font serves all rows, so a load must replace the earlier table completely: code 160
    // holds 556 after the fourth row and has to read 0 after the fifth.
    font.LoadWidths(cases[i].encoding);
    EXPECT_EQ(WidthOf(font, cases[i].code), cases[i].width) << "row " << i;
  }
}

TEST(Font, SetStandardFontRefusesANumberOutside1To14) {
  TPDFStructure store;
  TPDFFont font(store, "VovovODEF00000000");
  // The name is valid in both calls, so the number alone causes the refusal, and it must come
  // before a dictionary or widths are made.
  EXPECT_FALSE(font.SetStandardFont("Helvetica", 0));
  EXPECT_FALSE(font.SetStandardFont("Helvetica", 15));
  EXPECT_EQ(font.FontDictionary(), nullptr);
  EXPECT_TRUE(font.Widths().empty());
}

}  // namespace
}  // namespace ostrinel
