#include <gtest/gtest.h>

#include <string>

#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

using namespace std::string_literals;

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(Serialize, Scalars) {
  TPDFStructure store;
  struct Case {
    TPDFObject* obj;
    std::string text;
  };
  const Case cases[] = {
      {store.MakeNull(), "null"},
      {store.MakeBoolean(true), "true"},
      {store.MakeBoolean(false), "false"},
      {store.MakeNumeric(612), "612"},
      {store.MakeNumeric(1.23456), "1.23456"},          // written as read
      {store.MakeNumeric(0.000488281), "0.000488281"},  // a font matrix of 1/2048
      {store.MakeNumeric(2.0000000004), "2"},           // past nine places
      {store.MakeNumeric(-3.5), "-3.5"},
      {store.MakeNumeric(1e18), "1000000000000000000"},
      {store.MakeIndRef(12, 0), "12 0 R"},
      {store.MakeIndRef(-3, 65535), "-3 65535 R"},
      // Names: bytes up to 0x20, from 0x7F, and the eleven specials as #xx.
      {store.MakeName("A B#"), "/A#20B#23"},
      {store.MakeName("\xE9"), "/#E9"},
      {store.MakeName("/()#%[]{}<>"), "/#2F#28#29#23#25#5B#5D#7B#7D#3C#3E"},
      {store.MakeName("\0\x7F~!"s), "/#00#7F~!"},
      {store.MakeName(""), "/"},
      // Literal strings escape exactly eight bytes.
      {store.MakeString("a(b)\\\r", false), "(a\\(b\\)\\\\\\r)"},
      {store.MakeString("\b\t\n\f\r", false), "(\\b\\t\\n\\f\\r)"},
      {store.MakeString("\x0B\0\x80\xFF"s, false), "(\x0B\0\x80\xFF)"s},
      {store.MakeString("", false), "()"},
      // Hex strings: upper-case pairs, nothing between them.
      {store.MakeString("\0\xAB"s, true), "<00AB>"},
      {store.MakeString("", true), "<>"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].obj->Serialize(), cases[i].text) << "row " << i;
  }
}

TEST(Serialize, DictionariesWriteOneEntryPerLine) {
  TPDFStructure store;
  TPDFDictionary* inner = store.MakeDictionary();
  inner->SetValue("B", store.MakeNumeric(1));
  TPDFDictionary* outer = store.MakeDictionary();
  outer->SetValue("Type", store.MakeName("Page"));
  outer->SetValue("A", inner);
  // The nested ">>" line is not followed by a second line break.
  EXPECT_EQ(outer->Serialize(), "<<\n/Type /Page\n/A <<\n/B 1\n>>\n>>\n");
  EXPECT_EQ(store.MakeDictionary()->Serialize(), "<<\n>>\n");

  TPDFDictionary* holes = store.MakeDictionary();
  holes->SetEntry(store.MakeName("K"), nullptr);  // a nil value writes nothing
  holes->SetEntry(nullptr, store.MakeNumeric(2));
  EXPECT_EQ(holes->Serialize(), "<<\n/K \n 2\n>>\n");
}

TEST(Serialize, Arrays) {
  TPDFStructure store;
  TPDFArray* references = store.MakeArray();
  for (int i = 0; i < 40; ++i) references->Add(store.MakeIndRef(1, 0));
  // A line ends after the item that carries it past 80 bytes ("[ " counts).
  EXPECT_EQ(references->Serialize(), "[ " + Repeat("1 0 R ", 14) + "\n" + Repeat("1 0 R ", 14) +
                                         "\n" + Repeat("1 0 R ", 12) + "]");

  TPDFDictionary* dictionary = store.MakeDictionary();
  dictionary->SetValue("A", store.MakeNumeric(1));
  // No space after the dictionary's closing line break.
  EXPECT_EQ(store.MakeArrayOf({dictionary})->Serialize(), "[ <<\n/A 1\n>>\n]");
  EXPECT_EQ(store.MakeNumberArray({1, 2})->Serialize(), "[ 1 2 ]");
  EXPECT_EQ(store.MakeArray()->Serialize(), "[ ]");
  EXPECT_EQ(store.MakeArrayOf({nullptr})->Serialize(), "[  ]");

  // A nested array's own breaks do not reset the outer line.
  TPDFArray* outer = store.MakeArrayOf({references, store.MakeNumeric(7)});
  std::string text = outer->Serialize();
  EXPECT_EQ(text.substr(text.size() - 6), "] \n7 ]");
}

TEST(Serialize, StreamsWriteTheirDataUnchanged) {
  TPDFStructure store;
  TPDFStream* stream = store.MakeStream("ab\0c"s);
  EXPECT_EQ(stream->Serialize(), "<<\n/Length 4\n>>\nstream\nab\0c\nendstream"s);
  // Length is written as it stands, never recomputed.
  stream->GetDictionary()->SetValue("Length", store.MakeNumeric(99));
  EXPECT_EQ(stream->Serialize(), "<<\n/Length 99\n>>\nstream\nab\0c\nendstream"s);
}

}  // namespace
}  // namespace ostrinel
