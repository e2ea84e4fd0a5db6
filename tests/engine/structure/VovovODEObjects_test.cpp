/*
 * Exercises the PDF object types that a TPDFStructure store makes: dictionaries, numbers, arrays,
 * streams and references. Objects come from the store's Make functions or from parsing a short
 * text, are changed through their own methods, and are then checked by value, by pointer or by
 * serialized text. Pointer checks tell sharing from copying, which equal text cannot do.
 * References resolve through the store's OnResolveReference handler, so a test that needs a target
 * installs one first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

// Joins the key names in entry order with a comma after each, so an empty dictionary gives an
// empty string. GetEntry returns false past the last index, which ends the loop. Entries must have
// a key, as its name is read unchecked.
std::string KeysOf(TPDFDictionary* dictionary) {
  std::string keys;
  TPDFName* key = nullptr;
  TPDFObject* value = nullptr;
  for (int i = 0; dictionary->GetEntry(i, key, value); ++i) keys += key->GetName() + ",";
  return keys;
}

TEST(Dictionary, KeysKeepTheirPlaceWhenReplaced) {
  TPDFStructure store;
  TPDFDictionary* d = store.MakeDictionary();
  d->SetValue("A", store.MakeNumeric(1));
  d->SetValue("B", store.MakeNumeric(2));
  // Replacing A leaves it at index 0, while deleting it and setting it again below appends it,
  // turning A,B into B,A.
  d->SetValue("A", store.MakeNumeric(3));
  EXPECT_EQ(KeysOf(d), "A,B,");
  EXPECT_EQ(PDFCast<TPDFNumeric>(d->GetValue("A"))->GetNumber(), 3);
  d->DeleteKey("A");
  d->SetValue("A", store.MakeNumeric(4));
  EXPECT_EQ(KeysOf(d), "B,A,");
  d->RemoveKey("B");
  d->RemoveKey("Missing");
  d->DeleteKey("Missing");
  EXPECT_EQ(KeysOf(d), "A,");
  d->SetValue("Self", d);  // refused
  EXPECT_EQ(d->Count(), 1);
}

TEST(Dictionary, Lookups) {
  TPDFStructure store;
  TPDFDictionary* d = store.MakeDictionary();
  d->SetValue("Type", store.MakeName("Page"));
  d->SetValue("Count", store.MakeNumeric(2.5));
  d->SetValue("Big", store.MakeNumeric(1e12));
  d->SetValue("Kids", store.MakeIndRef(7, 0));
  d->SetValue("Missing", store.MakeIndRef(8, 0));
  // Object 7 resolves to 41 and other numbers to nothing, so /Kids has a target and /Missing has
  // none.
  store.OnResolveReference = [&](TPDFObject*, int32_t number, int32_t) -> TPDFObject* {
    return number == 7 ? store.MakeNumeric(41) : nullptr;
  };
  EXPECT_EQ(d->IndexOfKey("Count"), 1);
  EXPECT_EQ(d->IndexOfKey("type"), -1);  // case-sensitive
  EXPECT_EQ(d->GetTypeName(), "Page");
  EXPECT_EQ(d->GetValue("Nope"), nullptr);
  EXPECT_EQ(d->GetIntegerEntry("Count", -1), 2);
  EXPECT_EQ(d->GetIntegerEntry("Kids", -1), 41);  // resolved one level
  // The default comes back for a value that is not a number and, on the next line, for a reference
  // without a target; 1e12 is a number but too large, so it is clamped instead.
  EXPECT_EQ(d->GetIntegerEntry("Type", -1), -1);
  EXPECT_EQ(d->GetIntegerEntry("Missing", -1), -1);
  EXPECT_EQ(d->GetIntegerEntry("Big", -1), std::numeric_limits<int32_t>::max());
  // The flag chooses between the resolved target, null here, and the reference object itself.
  EXPECT_EQ(d->GetValue("Missing", true), nullptr);
  EXPECT_EQ(d->GetValue("Missing", false)->Kind(), 'I');

  TPDFName* key = nullptr;
  TPDFObject* value = nullptr;
  EXPECT_FALSE(d->GetEntry(5, key, value));
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(value, nullptr);
}

TEST(Dictionary, TypeNameIsNotResolved) {
  TPDFStructure store;
  TPDFDictionary* d = store.MakeDictionary();
  d->SetValue("Type", store.MakeIndRef(1, 0));
  // The handler would supply a name, so the empty result shows that GetTypeName does not follow
  // the reference.
  store.OnResolveReference = [&](TPDFObject*, int32_t, int32_t) -> TPDFObject* {
    return store.MakeName("Page");
  };
  EXPECT_EQ(d->GetTypeName(), "");
}

TEST(Dictionary, AssignFromSharesOrCopies) {
  TPDFStructure store;
  auto* source = PDFCast<TPDFDictionary>(store.ParseObject("<< /A 1 /B [2] >>"));
  TPDFDictionary* target = store.MakeDictionary();
  // AssignFrom replaces the whole content, so this entry must be gone afterwards.
  target->SetValue("Old", store.MakeNull());
  target->AssignFrom(source);
  EXPECT_EQ(KeysOf(target), "A,B,");
  EXPECT_EQ(target->GetValue("B"), source->GetValue("B"));  // same objects

  // Into another store the values are copied: the text is equal, but the new objects belong to the
  // receiving store.
  TPDFStructure other;
  TPDFDictionary* copy = other.MakeDictionary();
  copy->AssignFrom(source);
  EXPECT_EQ(copy->Serialize(), source->Serialize());
  EXPECT_EQ(copy->GetValue("A")->Store(), &other);
}

TEST(Numeric, GetIntegerRoundsHalvesToEven) {
  struct Case {
    double value;
    int64_t integer;
  };
  // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; other fractions go to the
  // nearest integer, and NaN gives 0.
  const Case cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {2.4, 2},
      {-2.6, -3},
      {0, 0},
      {1e300, std::numeric_limits<int64_t>::max()},  // saturated
      {-1e300, std::numeric_limits<int64_t>::min()},
      {std::nan(""), 0},
  };
  TPDFStructure store;
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(store.MakeNumeric(cases[i].value)->GetInteger(), cases[i].integer) << "row " << i;
  }
}

TEST(Array, ItemsAndBounds) {
  TPDFStructure store;
  TPDFArray* a = store.MakeArray();
  // Reserving room adds no items: the count is 2 after the two calls to Add.
  a->Reserve(10);
  TPDFObject* one = store.MakeNumeric(1);
  a->Add(one);
  a->Add(store.MakeNumeric(2));
  EXPECT_EQ(a->Count(), 2);
  EXPECT_EQ(a->GetItem(0), one);
  EXPECT_EQ(a->GetItem(2), nullptr);
  EXPECT_EQ(a->GetItem(-1), nullptr);
  a->ReplaceItem(0, store.MakeNumeric(9));
  a->ReplaceItem(5, store.MakeNumeric(9));  // ignored
  EXPECT_EQ(a->Serialize(), "[ 9 2 ]");
}

TEST(Stream, SetDataKeepsOtherKeysAndSetsLength) {
  TPDFStructure store;
  auto* parsed = PDFCast<TPDFDictionary>(
      store.ParseObject("<< /Filter /FlateDecode /DecodeParms << /Predictor 12 >> /Length 5 >>"));
  TPDFStream* stream = store.MakeStream("");
  // This also swaps the stream's own /Length for the parsed one, so the pointer must be fetched
  // after it.
  stream->GetDictionary()->AssignFrom(parsed);
  TPDFObject* length = stream->GetDictionary()->GetValue("Length");
  // The new data is stored unfiltered, so /Filter goes and the decoded data equals the raw data,
  // while /DecodeParms stays and /Length drops from 5 to 3.
  stream->SetData("abc");
  EXPECT_EQ(stream->GetDictionary()->GetValue("Length"), length);  // updated in place
  EXPECT_EQ(stream->Serialize(),
            "<<\n/DecodeParms <<\n/Predictor 12\n>>\n/Length 3\n>>\nstream\nabc\nendstream");
  EXPECT_EQ(stream->GetRawData(), "abc");
  EXPECT_EQ(stream->GetDecodedData(), "abc");

  // A reference as /Length is replaced by a number.
  stream->GetDictionary()->SetValue("Length", store.MakeIndRef(4, 0));
  // No handler is installed, so a reference left in place would make the lookup return -1 instead
  // of 2.
  stream->SetRawData("xy");
  EXPECT_EQ(stream->GetDictionary()->GetIntegerEntry("Length", -1), 2);
}

TEST(Objects, ShiftRefersToAndIndirectMarks) {
  TPDFStructure store;
  auto* d =
      PDFCast<TPDFDictionary>(store.ParseObject("<< /A 1 0 R /B [2 0 R 3] /C << /D 4 0 R >> >>"));
  TPDFStream* stream = store.MakeStream("");
  stream->GetDictionary()->SetValue("E", store.MakeIndRef(5, 0));
  d->SetValue("S", stream);
  // The shift reaches references nested in arrays, dictionaries and a stream's dictionary: 1, 2, 4
  // and 5 become 11, 12, 14 and 15. The plain number 3 and the generations stay.
  d->ShiftObjectNumbers(10);
  EXPECT_EQ(
      d->Serialize(),
      "<<\n/A 11 0 R\n/B [ 12 0 R 3 ]\n/C <<\n/D 14 0 R\n>>\n/S <<\n/Length 0\n/E 15 0 R\n>>\n"
      "stream\n\nendstream\n>>\n");

  // RefersTo asks whether a container holds this very object, not whether a reference names it. A
  // stream answers for the values in its dictionary.
  TPDFObject* b = d->GetValue("B");
  EXPECT_TRUE(d->RefersTo(b));
  EXPECT_TRUE(PDFCast<TPDFArray>(b)->RefersTo(PDFCast<TPDFArray>(b)->GetItem(1)));
  EXPECT_TRUE(stream->RefersTo(stream->GetDictionary()->GetValue("E")));
  EXPECT_FALSE(stream->RefersTo(stream->GetDictionary()));  // its dictionary does not count
  EXPECT_FALSE(store.MakeNumeric(1)->RefersTo(b));

  EXPECT_FALSE(d->IsIndirect());
  d->SetIndirect(12, 3);
  EXPECT_TRUE(d->IsIndirect());
  EXPECT_EQ(d->IndirectNumber(), 12);
  EXPECT_EQ(d->IndirectGeneration(), 3);
}

TEST(IndRef, ResolveAsksTheStore) {
  TPDFStructure store;
  TPDFIndRef* ref = store.MakeIndRef(12, 3);
  EXPECT_EQ(ref->Resolve(), nullptr);  // no handler
  TPDFObject* target = store.MakeNull();
  TPDFObject* sender = nullptr;
  int32_t number = 0, generation = 0;
  // The handler receives the reference itself, then its number and generation; the distinct values
  // 12 and 3 would expose a swap.
  store.OnResolveReference = [&](TPDFObject* s, int32_t n, int32_t g) -> TPDFObject* {
    sender = s;
    number = n;
    generation = g;
    return target;
  };
  EXPECT_EQ(ref->Resolve(), target);
  EXPECT_EQ(sender, ref);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(generation, 3);
}

}  // namespace
}  // namespace ostrinel
