#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

using namespace std::string_literals;

struct ParseCase {
  std::string text;
  std::string serialized;  // what the parsed object writes
  int consumed;
};

// Each row is checked for the object read, the bytes consumed, and that the
// object's text reads back as the same text.
const ParseCase kCases[] = {
    // Nothing to read gives a null object; skipping stops on the last byte.
    {"", "null", 0},
    {"   ", "null", 2},
    {"% only a comment", "null", 15},
    {"[", "null", 0},  // "[", "(", "<" and "/" need a byte after them
    {"/", "null", 0},
    {")", "null", 0},
    {"{", "null", 0},
    {"  12  ", "12", 4},  // leading white space counts, trailing does not
    // Dictionaries: a bad key or value ends them, ">>" is taken when present.
    {"<< /A 1 /B >>", "<<\n/A 1\n>>\n", 13},
    {"<< /A 1 /A 2 >>", "<<\n/A 2\n>>\n", 15},
    {"<< /A 1 2 3 >>", "<<\n/A 1\n>>\n", 11},  // stops after "3"
    {"<< 1 2 >>", "<<\n>>\n", 6},
    {"<</A<</B 1>>/C[1]>>", "<<\n/A <<\n/B 1\n>>\n/C [ 1 ]\n>>\n", 19},
    {"<<>>", "<<\n>>\n", 4},
    {"<< /A 1", "<<\n/A 1\n>>\n", 7},
    {"<< /A % note\n1 >>", "<<\n/A 1\n>>\n", 17},
    {"<<", "<>", 2},  // too short for a dictionary: a hex string
    // Arrays: the first unreadable item ends them.
    {"[1 2 foo 3]", "[ 1 2 ]", 5},
    {"[1 0 R 2 0 R]", "[ 1 0 R 2 0 R ]", 13},
    {"[1 0 R", "[ 1 0 R ]", 6},
    {"[/A/B(c)<0D>]", "[ /A /B (c) <0D> ]", 13},
    {"[[1] [2 [3]]]", "[ [ 1 ] [ 2 [ 3 ] ] ]", 13},
    {"[ ]", "[ ]", 3},
    // References and numbers.
    {"12 0 R", "12 0 R", 6},
    {"12 0 Rx", "12 0 R", 6},  // no delimiter needed after R
    {"12 % c\n0 R", "12 0 R", 10},
    {"12 0 obj", "12", 2},
    {"12 0", "12", 2},
    {"1.5 0 R", "1.5", 3},
    {"-3 0 R", "-3 0 R", 6},
    {"1 2.5 R", "1 2 R", 7},                   // the generation is truncated
    {"4294967308 0 R", "2147483647 0 R", 14},  // saturated, never wrapped
    {"+5", "null", 0},
    {"--5", "0", 1},
    {"1.2.3", "1.2", 3},
    {".5", "0.5", 2},
    {"-.5", "-0.5", 3},
    {"5.", "5", 2},
    {"3.14159265358979", "3.141592653", 16},  // nine places are kept
    {"123456789", "123456789", 9},
    {"99999999999999999999", "0", 20},
    // Keywords end at white space, a delimiter or the end of the text.
    {"true]", "true", 4},
    {"false ", "false", 5},
    {"null", "null", 4},
    {"trueX", "null", 0},
    {"True", "null", 0},
    // Literal strings.
    {"(a(b)c)", "(a\\(b\\)c)", 7},
    {"(a\\)b)", "(a\\)b)", 6},
    {"(x\\101y)", "(xAy)", 8},
    {"(\\0053)",
     "(\x05"
     "3)",
     7},  // three octal digits at most
    {"(\\1a5)",
     "(\x01"
     "a5)",
     6},
    {"(\\777)", "(\xFF)", 6},  // modulo 256
    {"(\\8)", "(8)", 4},
    {"(a\\q)", "(aq)", 5},
    {"(\\n\\r\\t\\b\\f\\(\\)\\\\)", "(\\n\\r\\t\\b\\f\\(\\)\\\\)", 18},
    {"(ab\\\ncd)", "(abcd)", 8},
    {"(ab\\\r\ncd)", "(abcd)", 9},
    {"(ab\\\rcd)", "(abcd)", 8},
    {"(a\r\nb)", "(a\\nb)", 6},  // CR LF and a lone CR become LF
    {"(a\rb)", "(a\\nb)", 5},
    {"(\0\x0B\xE9)"s, "(\0\x0B\xE9)"s, 5},
    {"(abc", "null", 0},
    {"(abc\\)", "null", 0},
    // Hexadecimal strings.
    {"<48 65 6c 6C 6F>", "<48656C6C6F>", 16},
    {"<4F5>", "<4F50>", 5},
    {"<>", "<>", 2},
    {"<4x8>", "<48>", 5},
    {"<48", "<40>", 3},  // the last byte stands in for ">" and is dropped
    // Names.
    {"/A#42C", "/ABC", 6},
    {"/A#4", "/A#234", 4},
    {"/A#zz", "/A#23zz", 5},
    {"/Name]", "/Name", 5},
    {"/A}", "/A", 2},
    {"/A\0B"s, "/A", 2},
    {"/ ", "/", 1},
    {"/#E9", "/#E9", 4},
};

TEST(ParseObject, ReadsEachRuleAndStopsWhereItSays) {
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const ParseCase& c = kCases[i];
    TPDFStructure store;
    int consumed = -1;
    TPDFObject* obj = store.ParseObjectWithLength(c.text, consumed);
    ASSERT_NE(obj, nullptr) << "row " << i;
    std::string text = obj->Serialize();
    EXPECT_EQ(text, c.serialized) << "row " << i;
    EXPECT_EQ(consumed, c.consumed) << "row " << i;
    if (c.text == "/ ") continue;  // a lone "/" at the very end reads as nothing
    EXPECT_EQ(store.ParseObject(text)->Serialize(), text) << "round trip, row " << i;
  }
}

TEST(ParseObject, KindsAndValues) {
  TPDFStructure store;
  auto* ref = PDFCast<TPDFIndRef>(store.ParseObject("-3 7 R"));
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->GetObjectNumber(), -3);
  EXPECT_EQ(ref->GetGeneration(), 7);

  auto* hex = PDFCast<TPDFString>(store.ParseObject("<48 65 6c 6C 6F>"));
  ASSERT_NE(hex, nullptr);
  EXPECT_EQ(hex->GetBytes(), "Hello");
  EXPECT_TRUE(hex->IsHex());

  auto* name = PDFCast<TPDFName>(store.ParseObject("/A#42C"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetName(), "ABC");
  EXPECT_FALSE(name->IsKeyName());  // parsed keys are plain names

  auto* dictionary = PDFCast<TPDFDictionary>(store.ParseObject("<< /Type /Page >>"));
  ASSERT_NE(dictionary, nullptr);
  EXPECT_EQ(dictionary->GetTypeName(), "Page");
  EXPECT_EQ(PDFCast<TPDFNull>(store.ParseObject("null"))->Kind(), '0');
  EXPECT_NE(PDFCast<TPDFNull>(store.ParseObject("")), nullptr);
}

// Integers are read in place up to sixteen bytes and as text beyond: both
// give the double the text converts to, a rounded one past 2^53 included.
TEST(ParseObject, IntegersOfEveryLengthReadAsTheirNearestDouble) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"0", 0},
      {"-0", 0},  // no negative zero
      {"007", 7},
      {"-42", -42},
      {"999999999999999", 999999999999999.0},
      {"9007199254740993", 9007199254740992.0},     // sixteen digits, 2^53 + 1
      {"-900719925474099", -900719925474099.0},     // sixteen bytes with the sign
      {"12345678901234567", 12345678901234568.0},   // seventeen digits, read as text
      {"-9007199254740993", -9007199254740992.0},   // seventeen bytes with the sign
  };
  for (const auto& c : cases) {
    TPDFStructure store;
    auto* number = PDFCast<TPDFNumeric>(store.ParseObject(c.text));
    ASSERT_NE(number, nullptr) << c.text;
    EXPECT_EQ(number->GetNumber(), c.value) << c.text;
    EXPECT_EQ(std::signbit(number->GetNumber()), std::signbit(c.value)) << c.text;
  }
}

TEST(ParseObject, UnreadItemsStayInTheStore) {
  TPDFStructure store;
  store.ParseObject("<< /A 1 2 3 >>");
  // The dictionary, /A, 1, and the unattached 2 and 3.
  EXPECT_EQ(store.ObjectCount(), 5u);
}

TEST(ParseObject, NestingUpToTheLimitIsRead) {
  TPDFStructure store;
  std::string text = std::string(500, '[') + std::string(500, ']');
  int consumed = 0;
  TPDFObject* obj = store.ParseObjectWithLength(text, consumed);
  EXPECT_EQ(obj->Kind(), 'A');
  EXPECT_EQ(consumed, 1000);
  EXPECT_EQ(store.ParseObject(obj->Serialize())->Serialize(), obj->Serialize());
}

TEST(ParseObject, DeeperNestingFailsTheWholeParse) {
  const std::string cases[] = {
      std::string(501, '[') + std::string(501, ']'),
      std::string(1000000, '['),  // must not exhaust the stack
      [] {
        std::string text;
        for (int i = 0; i < 100000; ++i) text += "<< /A ";
        return text;
      }(),
      [] {
        std::string text;  // each level starts with a reference
        for (int i = 0; i < 100000; ++i) text += "[1 0 R ";
        return text;
      }(),
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    TPDFStructure store;
    int consumed = -1;
    TPDFObject* obj = store.ParseObjectWithLength(cases[i], consumed);
    EXPECT_EQ(obj->Kind(), '0') << "row " << i;
    EXPECT_EQ(consumed, 0) << "row " << i;
  }
}

TEST(ParseObject, ARepeatedKeyKeepsItsFirstPlaceInLargeDictionaries) {
  std::string text = "<< /K0 (first)";
  for (int i = 1; i < 100; ++i) text += " /K" + std::to_string(i) + " " + std::to_string(i);
  text += " /K0 (again) /K50 (fifty) /K99 (last) >>";
  TPDFStructure store;
  auto* dictionary = PDFCast<TPDFDictionary>(store.ParseObject(text));
  ASSERT_NE(dictionary, nullptr);
  EXPECT_EQ(dictionary->Count(), 100);
  EXPECT_EQ(dictionary->IndexOfKey("K0"), 0);
  EXPECT_EQ(dictionary->GetValue("K0")->Serialize(), "(again)");
  EXPECT_EQ(dictionary->IndexOfKey("K50"), 50);
  EXPECT_EQ(dictionary->GetValue("K50")->Serialize(), "(fifty)");
  EXPECT_EQ(dictionary->GetValue("K99")->Serialize(), "(last)");
}

TEST(ParseObject, LongReferenceListsKeepEveryItem) {
  std::string text = "[";
  for (int i = 1; i <= 5000; ++i) text += std::to_string(i) + " 0 R ";
  text += "]";
  TPDFStructure store;
  auto* array = PDFCast<TPDFArray>(store.ParseObject(text));
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->Count(), 5000);
  EXPECT_EQ(PDFCast<TPDFIndRef>(array->GetItem(4999))->GetObjectNumber(), 5000);
}

}  // namespace
}  // namespace ostrinel
