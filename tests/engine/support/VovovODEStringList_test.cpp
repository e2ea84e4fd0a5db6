#include "support/VovovODEStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrinel {
namespace {

using Lines = std::vector<std::string>;

Lines LinesOf(const TVovovODEStringList& list) {
  Lines lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list.GetString(i));
  return lines;
}

TEST(StringListTest, SetTextSplitsLines) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    Lines lines;
  };
  const Case kCases[] = {
      {"", {""}},                              // the empty text is one empty line
      {"abc", {"abc"}},                        // no break: the whole text
      {"abc\r\n", {"abc"}},                    // a final break adds no empty line
      {"\r\r", {"", ""}},                      // CR alone ends a line
      {"a\r\nb", {"a", "b"}},                  // CR LF is one break
      {"\n12345\n", {"", "12345"}},            // a leading break gives an empty line
      {"a\n\rb", {"a", "", "b"}},              // LF CR is two breaks
      {"a\0b"s, {"a", "b"}},                   // NUL ends a line and is consumed
      {"\0"s, {""}},                           // a lone NUL is one empty line
      {"a\0\0b"s, {"a", "", "b"}},             // each NUL is a break of its own
      {"a\0\r\nb"s, {"a", "", "b"}},           // NUL then CR LF: two breaks
      {" 123 % c\r\n\r\n", {" 123 % c", ""}},  // spaces and text kept as they are
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    TVovovODEStringList list;
    list.Add("old");
    list.SetText(kCases[i].text);
    EXPECT_EQ(LinesOf(list), kCases[i].lines) << "case " << i;
  }
}

TEST(StringListTest, ValuesAndBadIndexes) {
  TVovovODEStringList list;
  EXPECT_EQ(list.Add("a"), 0);
  EXPECT_EQ(list.AddObject("b", -1), 1);
  EXPECT_EQ(list.AddObject("a", 42), 2);  // duplicates are appended
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetObject(0), 0);
  EXPECT_EQ(list.GetObject(1), -1);
  list.SetObject(2, 7);
  EXPECT_EQ(list.GetObject(2), 7);

  for (int bad : {-1, 3, 1000}) {
    list.SetObject(bad, 99);
    EXPECT_EQ(list.GetObject(bad), 0) << bad;
    EXPECT_EQ(list.GetString(bad), "") << bad;
  }
  EXPECT_EQ(list.Count(), 3);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Add("x"), 0);
}

TEST(StringListTest, SortMovesValuesWithStrings) {
  struct Case {
    bool case_sensitive;
    Lines input;
    Lines sorted;
  };
  const Case kCases[] = {
      // zero-padded numbers of equal width sort numerically
      {false,
       {"0000000100", "0000000020", "0000000003"},
       {"0000000003", "0000000020", "0000000100"}},
      // case-insensitive: letters fold, so "a" and "A" tie and keep their order
      {false, {"b", "A", "a", "B"}, {"A", "a", "b", "B"}},
      // case-sensitive: byte order
      {true, {"b", "A", "a", "B"}, {"A", "B", "a", "b"}},
      // bytes above 0x7F sort after ASCII
      {true, {"\xE9", "z"}, {"z", "\xE9"}},
      {false, {"one"}, {"one"}},
      {false, {}, {}},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    TVovovODECaseSensitiveStringList sensitive;
    TVovovODEStringList insensitive;
    TVovovODEStringList& list = kCases[i].case_sensitive ? sensitive : insensitive;
    for (size_t k = 0; k < kCases[i].input.size(); ++k) {
      list.AddObject(kCases[i].input[k], static_cast<TVovovODEStringList::Value>(k));
    }
    list.Sort();
    EXPECT_EQ(LinesOf(list), kCases[i].sorted) << "case " << i;
    for (int k = 0; k < list.Count(); ++k) {
      EXPECT_EQ(kCases[i].input[static_cast<size_t>(list.GetObject(k))], list.GetString(k))
          << "case " << i << " item " << k;
    }
  }
}

TEST(StringListTest, SortKeepsEqualKeysInOrder) {
  TVovovODEStringList list;
  for (int i = 0; i < 200; ++i) list.AddObject(i % 2 ? "0000000002" : "0000000001", i);
  list.Sort();
  for (int i = 1; i < list.Count(); ++i) {
    if (list.GetString(i) == list.GetString(i - 1)) {
      EXPECT_LT(list.GetObject(i - 1), list.GetObject(i)) << i;
    }
  }
}

}  // namespace
}  // namespace ostrinel
