/*
 * Exercises the painter as a content buffer with a separate set of graphics state values. Content
 * enters through LoadContent and AppendContent and leaves through GetContent, which makes sure it
 * ends with a line feed. State items and the font are offered as operator text outside that
 * buffer, so setting a font writes no content. NotifyChanged runs the change callback unless
 * BeginUpdate holds it back, and a reset lifts that hold.
 */
#include "content/VovovODEPainter.h"

#include <gtest/gtest.h>

#include <string>

#include "content/VovovODEFont.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

TEST(Painter, ResetGivesTheDefaultGraphicsState) {
  struct Case {
    TPDFPainter::TGraphicsStateItem item;
    const char* text;
  } const cases[] = {
      {TPDFPainter::gsFillColour, "0 0 0 rg"},
      {TPDFPainter::gsSecondFillColour, "1 1 1 rg"},
      {TPDFPainter::gsStrokeColour, "0 0 0 RG"},
      {TPDFPainter::gsLineWidth, "1 w"},
      {TPDFPainter::gsDashPattern, "[] 0 d"},
      {TPDFPainter::gsHorizontalScaling, "100 Tz"},
      {TPDFPainter::gsTextRise, "0 Ts"},
      {TPDFPainter::gsWordAndCharSpacing, "0 Tw 0 Tc"},
      {TPDFPainter::gsThirdFillColour, "0.5 0.5 0.5 rg"},
      {TPDFPainter::gsSecondStrokeColour, "0 0 0 RG"},
  };
  TPDFStructure store;
  TPDFFont font(store, "VovovODEF00000000");
  TPDFPainter painter;
  // Content and a font are set first, so the checks below show that the reset clears them and not
  // merely that a new painter starts empty.
  painter.LoadContent("BT ET");
  painter.SetFont(font, 12);
  painter.ResetPainter();
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(painter.GraphicsStateText(cases[i].item), cases[i].text) << "row " << i;
  }
  // After a reset all flags count as changed. Looping to sfFlagCount also covers flags later added
  // before it.
  for (int flag = 0; flag < TPDFPainter::sfFlagCount; ++flag) {
    EXPECT_TRUE(painter.StateChanged(TPDFPainter::TStateFlag(flag))) << "flag " << flag;
  }
  EXPECT_EQ(painter.HorizontalScaling(), 100);
  EXPECT_EQ(painter.CurrentFont(), nullptr);
  EXPECT_EQ(painter.FontSize(), 0);
  EXPECT_EQ(painter.FontOperatorText(), "");
  EXPECT_EQ(painter.GetContent(), "\n");
}

TEST(Painter, ContentKeepsOperatorsApartAndEndsWithALineFeed) {
  struct Case {
    const char* loaded;
    const char* appended;
    char extra;
    const char* content;
  } const cases[] = {
      {"", "", 0, "\n"},            // empty: a single line feed
      {"q", "", 0, "q \n"},         // a space added after the text
      {"q ", "", 0, "q \n"},        // already ends with a space
      {"BT\n", "", 0, "BT\n \n"},   // a line feed is not a space
      {"q", "Q", '\n', "q Q\n"},    // no second line feed
      {"", "0 0 m", 0, "0 0 m\n"},  // extra 0 adds nothing
  };
  // The separating space belongs to the loaded text, not to the appended text: "q" alone becomes
  // "q " before the line feed, while an appended "0 0 m" gets no space.
  for (size_t i = 0; i < std::size(cases); ++i) {
    TPDFPainter painter;
    painter.LoadContent(cases[i].loaded);
    painter.AppendContent(cases[i].appended, cases[i].extra);
    EXPECT_EQ(painter.GetContent(), cases[i].content) << "row " << i;
  }
}

TEST(Painter, ContentMayHoldAnyByte) {
  TPDFPainter painter;
  // The explicit length of 4 keeps the zero byte from ending the string early. The result has 6
  // bytes, with the space and the line feed added.
  painter.LoadContent(std::string("(\0\xff)", 4));
  EXPECT_EQ(painter.GetContent(), std::string("(\0\xff) \n", 6));
}

TEST(Painter, FormatOperandWritesAPDFNumberAndASpace) {
  struct Case {
    double value;
    const char* text;
  } const cases[] = {
      {612, "612 "}, {0.25, "0.25 "}, {-3.5, "-3.5 "}, {1.23456, "1.2346 "}, {2.0, "2 "},
  };
  TPDFPainter painter;
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(painter.FormatOperand(cases[i].value), cases[i].text) << "row " << i;
  }
}

TEST(Painter, SetFontBuildsTheFontOperator) {
  struct Case {
    double size;
    double fontSize;
    const char* text;
  } const cases[] = {
      {12, 12, "/VovovODEF0a1b2c3d 12 Tf"},
      {10.5, 10.5, "/VovovODEF0a1b2c3d 10.5 Tf"},
      {0, 1, "/VovovODEF0a1b2c3d 1 Tf"},  // not above 0: size 1
      {-3, 1, "/VovovODEF0a1b2c3d 1 Tf"},
  };
  TPDFStructure store;
  TPDFFont font(store, "VovovODEF0a1b2c3d");
  for (size_t i = 0; i < std::size(cases); ++i) {
    TPDFPainter painter;
    painter.SetFont(font, cases[i].size);
    // Addresses are compared: the painter refers to the caller's font and makes no copy, so the
    // font must outlive that use.
    EXPECT_EQ(painter.CurrentFont(), &font) << "row " << i;
    EXPECT_EQ(painter.FontSize(), cases[i].fontSize) << "row " << i;
    EXPECT_EQ(painter.FontOperatorText(), cases[i].text) << "row " << i;
    EXPECT_EQ(painter.GetContent(), "\n") << "row " << i;  // nothing written
  }
}

TEST(Painter, ChangesAreNotifiedUnlessHeld) {
  TPDFPainter painter;
  int calls = 0;
  painter.SetOnChange([&calls] { ++calls; });
  painter.NotifyChanged();
  EXPECT_EQ(calls, 1);
  painter.BeginUpdate();
  painter.NotifyChanged();
  EXPECT_EQ(calls, 1);
  painter.ResetPainter();  // releases the hold and notifies
  // The reset adds a single call, from 1 to 2; the notification held back earlier is not delivered
  // on top of it.
  EXPECT_EQ(calls, 2);
  // A null callback is accepted and switches notification off, so the next reset must not try to
  // call it.
  painter.SetOnChange(nullptr);
  painter.ResetPainter();
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace ostrinel
