/*
 * Feeds offset-table text to ReadOffsetTable and compares the whole item list, so a wrong value, a
 * lost item and an extra item all fail the row.
 */
#include "document/VovovODEObjectStreamTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrinel {
namespace {

// Marks an item that is there but is no number; it keeps its place, so the items after it don't
// move up.
constexpr int64_t kNaN = kNotATableNumber;

// Every table reads as the object parser reads the array "[ text ]",
// whether the plain form is read directly or not.
TEST(ReadOffsetTableTest, ReadsTablesAsTheParserReadsThem) {
  struct Case {
    const char* label;
    // A std::string with an explicit length, because the white-space row has a NUL byte inside:
    // read as a C string it would end before the 34.
    std::string text;
    std::vector<int64_t> items;
  } cases[] = {
      {"pairs", "6 0 7 34 12 70", {6, 0, 7, 34, 12, 70}},
      {"every kind of white space", std::string("\r\n6\t0\f7", 7) + std::string(1, '\0') + "34 ",
       {6, 0, 7, 34}},
      {"empty", "", {}},
      {"nine digits", "999999999 0", {999999999, 0}},
      {"ten digits, clamped", "9999999999 1", {INT32_MAX, 1}},
      {"leading zeros", "007 010", {7, 10}},
      {"a real rounds", "6 1.6 7 2.5", {6, 2, 7, 2}},
      {"negative", "-4 0", {-4, 0}},
      {"a name is no number", "6 /Off 7 8", {6, kNaN, 7, 8}},
      {"a reference is one item", "6 0 R 7 8", {kNaN, 7, 8}},
      {"a comment ends at the line end", "6 % note\n0", {6, 0}},
      {"a closing bracket ends the array", "6 0 ] 7 8", {6, 0}},
      {"a number cut by /First", "6 0 7 3", {6, 0, 7, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadOffsetTable(c.text), c.items) << c.label;
  }
}

}  // namespace
}  // namespace ostrinel
