#include "document/VovovODEObjectScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrinel {
namespace {

// Object 9 holds the length 5 for indirect /Length rows; other numbers none.
int64_t LengthOfObject9(int32_t objectNumber) {
  return objectNumber == 9 ? 5 : -1;
}

TEST(ScanObjectTextTest, FindsTheObjectsBytesAndItsReferences) {
  struct Case {
    std::string text;
    // The expected object bytes: text.substr(begin, end - begin).
    std::string bytes;
    std::vector<int32_t> references;
    // The bytes end with the object's own "endobj".
    bool whole = true;
  } cases[] = {
      // A dictionary; the bytes after "endobj" and its line end are not the object's.
      {"1 0 obj\n<< /A 2 0 R /B [3 0 R 4 5 R] >>\nendobj\n7 0 obj\nold\nendobj\n",
       "1 0 obj\n<< /A 2 0 R /B [3 0 R 4 5 R] >>\nendobj\n",
       {2, 3, 4}},
      // A table offset a few bytes early: the object starts at its number.
      {"\r\n  1 0 obj 5 endobj\r\n", "1 0 obj 5 endobj\r\n", {}},
      // A line end of CR alone is kept; a space after "endobj" is not.
      {"1 0 obj null endobj\rjunk", "1 0 obj null endobj\r", {}},
      {"1 0 obj null endobj xref", "1 0 obj null endobj", {}},
      // References in strings, hex strings and comments are no references.
      {"1 0 obj [(2 0 R) (a\\) 3 0 R) <2030 52> % 4 0 R\n 5 0 R] endobj",
       "1 0 obj [(2 0 R) (a\\) 3 0 R) <2030 52> % 4 0 R\n 5 0 R] endobj",
       {5}},
      // Nested parentheses end the string only when balanced.
      {"1 0 obj ((x) 2 0 R) 3 0 R endobj", "1 0 obj ((x) 2 0 R) 3 0 R endobj", {3}},
      // "R" needs two integers right before it; a real number is not one.
      {"1 0 obj [1.0 0 R 2 R /N 3 0 R] endobj", "1 0 obj [1.0 0 R 2 R /N 3 0 R] endobj", {3}},
      // Glued to delimiters, "endobj" still ends the object.
      {"1 0 obj<</A 2 0 R>>endobj\n", "1 0 obj<</A 2 0 R>>endobj\n", {2}},
      // Stream data is skipped by a direct /Length; "endstream" inside the
      // data does not end it, nor do references in it.
      {"1 0 obj\n<< /Length 19 /F 6 0 R >>\nstream\n1 0 R endstream 2 0\nendstream\nendobj\n"
       "8 0 obj",
       "1 0 obj\n<< /Length 19 /F 6 0 R >>\nstream\n1 0 R endstream 2 0\nendstream\nendobj\n",
       {6}},
      // An indirect /Length is looked up.
      {"1 0 obj << /Length 9 0 R >> stream\r\nab\ncd\r\nendstream endobj\r\nx",
       "1 0 obj << /Length 9 0 R >> stream\r\nab\ncd\r\nendstream endobj\r\n",
       {9}},
      // A short /Length: the data runs to the next "endstream".
      {"1 0 obj << /Length 2 >> stream\nabcdef\nendstream\nendobj\nz",
       "1 0 obj << /Length 2 >> stream\nabcdef\nendstream\nendobj\n",
       {}},
      // A /Length past the end, or an unknown indirect one: the first "endstream".
      {"1 0 obj << /Length 99 >> stream\nabc\nendstream\nendobj\nz",
       "1 0 obj << /Length 99 >> stream\nabc\nendstream\nendobj\n",
       {}},
      {"1 0 obj << /Length 8 0 R >> stream\nabc\nendstream\nendobj\nz",
       "1 0 obj << /Length 8 0 R >> stream\nabc\nendstream\nendobj\n",
       {8}},
      // /Length of a nested dictionary is not the stream's.
      {"1 0 obj << /D << /Length 1 >> /Length 3 >> stream\nabc\nendstream endobj",
       "1 0 obj << /D << /Length 1 >> /Length 3 >> stream\nabc\nendstream endobj",
       {}},
      // The end cannot be told: no "endobj", no line end after "stream",
      // "endstream" without "endobj" after it, an unterminated string, the
      // text cut inside "endobj", another object's header first.
      {"1 0 obj << /A 2 0 R >>", "1 0 obj << /A 2 0 R >>", {2}, false},
      {"1 0 obj << >> stream abc endstream endobj x",
       "1 0 obj << >> stream abc endstream endobj x",
       {},
       false},
      {"1 0 obj << /Length 3 >> stream\nabc\nendstream\n2 0 obj",
       "1 0 obj << /Length 3 >> stream\nabc\nendstream\n2 0 obj",
       {},
       false},
      {"1 0 obj (abc endobj 2 0 R", "1 0 obj (abc endobj 2 0 R", {}, false},
      {"1 0 obj << /Type /Font >>\nen", "1 0 obj << /Type /Font >>\nen", {}, false},
      {"1 0 obj << /A 2 0 R >>\n3 0 obj 4 0 R endobj",
       "1 0 obj << /A 2 0 R >>\n3 0 obj 4 0 R endobj",
       {2},
       false},
      // No digit at all: the whole text.
      {"garbage", "garbage", {}, false},
      {"", "", {}, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string& text = cases[i].text;
    TPDFObjectScan scan = ScanObjectText(text, LengthOfObject9);
    ASSERT_LE(scan.Begin, scan.End) << "row " << i;
    ASSERT_LE(scan.End, text.size()) << "row " << i;
    EXPECT_EQ(text.substr(scan.Begin, scan.End - scan.Begin), cases[i].bytes) << "row " << i;
    EXPECT_EQ(scan.References, cases[i].references) << "row " << i;
    EXPECT_EQ(scan.Whole, cases[i].whole) << "row " << i;
  }
}

TEST(ScanObjectTextTest, ReadsTheObjectHeader) {
  struct Case {
    std::string text;
    int64_t number, generation;
  } cases[] = {
      {"12 3 obj null endobj", 12, 3},
      {"\n 7 0 obj<</A 1>>endobj", 7, 0},
      {"7 0 % comment\n obj 1 endobj", 7, 0},
      // No header: another keyword, a real number, a missing generation.
      {"7 0 R", -1, -1},
      {"7.0 0 obj null endobj", -1, -1},
      {"7 obj null endobj", -1, -1},
      {"", -1, -1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    TPDFObjectScan scan = ScanObjectText(cases[i].text, LengthOfObject9);
    EXPECT_EQ(scan.HeaderNumber, cases[i].number) << "row " << i;
    EXPECT_EQ(scan.HeaderGeneration, cases[i].generation) << "row " << i;
  }
}

// The parsed walk enters a container, notes its references, then enters
// its child containers one by one, depth first.
TEST(ScanObjectTextTest, OrdersReferencesAsTheParsedTreeAndSumsUpNames) {
  struct Case {
    std::string text;
    std::vector<int32_t> treeOrder;
    // Names that must be among the scan's bits, and one that must not.
    std::vector<std::string> held;
    std::string absent;
    bool tooDeep = false;
  } cases[] = {
      {"1 0 obj << /Kids [2 0 R << /T 3 0 R >>] /M 4 0 R /EF [5 0 R] >> endobj",
       {4, 2, 3, 5},
       {"Kids", "T", "M", "EF"},
       "Metadata"},
      {"1 0 obj 6 0 R endobj", {6}, {}, "T"},
      {"1 0 obj [[7 0 R] 8 0 R [[9 0 R] 10 0 R]] endobj", {8, 7, 10, 9}, {}, "T"},
      // A stray "]" closes nothing; names outside containers count too.
      {"1 0 obj /Metadata ] [2 0 R] endobj", {2}, {"Metadata"}, "Pages"},
      // Names in strings and stream data are no names; a longer name is
      // another name.
      {"1 0 obj << /Length 9 >> stream\n/Metadata\nendstream endobj", {}, {}, "Metadata"},
      {"1 0 obj [(/Metadata) /Metadata2 /Typ] endobj", {}, {}, "Metadata"},
      // An escaped name may be any name.
      {"1 0 obj << /Meta#64ata 2 0 R >> endobj", {2}, {"Metadata", "PieceInfo"}, ""},
      // As deep as the parser follows, and one level deeper.
      {"1 0 obj " + std::string(400, '[') + "2 0 R" + std::string(400, ']') + " endobj",
       {2},
       {},
       "T",
       false},
      {"1 0 obj " + std::string(401, '[') + std::string(401, ']') + " endobj", {}, {}, "T", true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    TPDFObjectScan scan = ScanObjectText(cases[i].text, LengthOfObject9);
    EXPECT_EQ(ReferencesByContainer(scan), cases[i].treeOrder) << "row " << i;
    for (const std::string& name : cases[i].held) {
      EXPECT_EQ(scan.NameBits & NameBits(name), NameBits(name)) << "row " << i << " " << name;
    }
    if (!cases[i].absent.empty()) {
      EXPECT_NE(scan.NameBits & NameBits(cases[i].absent), NameBits(cases[i].absent))
          << "row " << i;
    }
    EXPECT_EQ(scan.TooDeep, cases[i].tooDeep) << "row " << i;
  }
}

TEST(ScanIntegerObjectTest, GivesTheValueOfAnIntegerObject) {
  struct Case {
    std::string text;
    int64_t value;
  } cases[] = {
      {"9 0 obj\n1234\nendobj\n", 1234},
      {"\n9 0 obj 0 endobj", 0},
      {"9 0 obj % length\n 77 endobj junk", 77},
      // Anything but one integer gives -1.
      {"9 0 obj 12.5 endobj", -1},
      {"9 0 obj -3 endobj", -1},
      {"9 0 obj 5 0 R endobj", -1},
      {"9 0 obj 5", -1},
      {"9 0 5 endobj", -1},
      {"", -1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ScanIntegerObject(cases[i].text), cases[i].value) << "row " << i;
  }
}

}  // namespace
}  // namespace ostrinel
