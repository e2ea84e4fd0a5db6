/*
 * Checks how a TPDFStructure store owns its objects: which names it shares, what it frees and what
 * it keeps. Objects enter through the Make functions or the parser and stay until a release
 * succeeds or Clear runs. A release is refused while a container still holds the object, so the
 * order of calls matters, and ObjectCount before and after shows what really went. FindName and
 * MakeKeyName are checked again after renames, releases and Clear, when a stale entry could be
 * returned.
 */
#include <gtest/gtest.h>

#include <string>

#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

TEST(Store, CommonNamesAreSharedKeyNames) {
  struct Case {
    const char* text;
    bool common;
  };
  const Case cases[] = {
      {"Type", true},          {"Length", true},
      {"VovovODE", true},      {"type", false},  // case-sensitive
      {"Typ", false},          {"", false},
      {"Type][Subtype", true},  // the test is a substring test on "[text]"
      {"Kids", false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // A new store for each row keeps names made by earlier rows from affecting the pointer
    // comparison.
    TPDFStructure store;
    EXPECT_EQ(TPDFStructure::IsCommonName(cases[i].text), cases[i].common) << "row " << i;
    TPDFName* first = store.MakeKeyName(cases[i].text);
    TPDFName* second = store.MakeKeyName(cases[i].text);
    EXPECT_TRUE(first->IsKeyName() && second->IsKeyName()) << "row " << i;
    // A common name yields the same object twice, while other texts get a new key name per call.
    EXPECT_EQ(first == second, cases[i].common) << "row " << i;
  }
}

TEST(Store, ASharedNameRenamedByACallerIsNotReused) {
  TPDFStructure store;
  TPDFName* type = store.MakeKeyName("Type");
  // The store must notice that its shared object no longer reads "Type", or later keys would carry
  // the wrong name. The replacement then becomes the shared one, as the last check shows.
  type->SetName("Other");
  TPDFName* fresh = store.MakeKeyName("Type");
  EXPECT_NE(fresh, type);
  EXPECT_EQ(fresh->GetName(), "Type");
  EXPECT_EQ(store.MakeKeyName("Type"), fresh);
}

TEST(Store, FindNameGivesTheFirstInCreationOrder) {
  TPDFStructure store;
  EXPECT_EQ(store.FindName("A"), nullptr);
  // The number comes first in creation order, so the search has to pass over objects that are not
  // names.
  store.MakeNumeric(1);
  TPDFName* first = store.MakeName("A");
  store.MakeName("A");
  EXPECT_EQ(store.FindName("A"), first);
  EXPECT_EQ(store.FindName("a"), nullptr);
}

TEST(Store, ReleaseObjectFreesOnlyWhatNothingHolds) {
  TPDFStructure store;
  TPDFStructure other;
  TPDFArray* array = store.MakeArray();
  TPDFNumeric* held = store.MakeNumeric(1);
  array->Add(held);
  TPDFArray* selfHolding = store.MakeArray();
  // An array's hold on itself counts like any other, so releasing it is refused below.
  selfHolding->Add(selfHolding);
  TPDFName* keyName = store.MakeKeyName("Kids");
  TPDFNumeric* loose = store.MakeNumeric(2);
  TPDFNumeric* foreign = other.MakeNumeric(3);
  size_t count = store.ObjectCount();

  store.ReleaseObject(nullptr);
  store.ReleaseObject(foreign);  // not this store's
  store.ReleaseObject(held);     // an array holds it
  store.ReleaseObject(selfHolding);
  // No container holds this name, yet it stays: ReleaseObject does not free key names.
  store.ReleaseObject(keyName);
  EXPECT_EQ(store.ObjectCount(), count);
  EXPECT_EQ(other.ObjectCount(), 1u);

  store.ReleaseObject(loose);
  EXPECT_EQ(store.ObjectCount(), count - 1);
  // A freed container no longer holds its items.
  store.ReleaseObject(array);
  // The same call was refused earlier; it succeeds now because the array went first. Of the five
  // objects, the self-holding array and the key name remain.
  store.ReleaseObject(held);
  EXPECT_EQ(store.ObjectCount(), count - 3);
}

TEST(Store, AnObjectHeldTwiceStaysUntilBothLetGo) {
  TPDFStructure store;
  TPDFNumeric* shared = store.MakeNumeric(1);
  TPDFDictionary* d = store.MakeDictionary();
  d->SetValue("A", shared);
  d->SetValue("B", shared);
  // Dropping one key leaves the hold through B, so the release that follows must do nothing.
  d->RemoveKey("A");
  store.ReleaseObject(shared);
  EXPECT_EQ(d->GetValue("B"), shared);
  d->SetValue("B", store.MakeNull());  // replaced in place, not released
  EXPECT_EQ(d->GetValue("B")->Kind(), '0');
  // Replacing B ended the last hold without freeing the number, so it takes this explicit release
  // to remove it.
  store.ReleaseObject(shared);
  // d, the null, and the key names A, B and B again (only common names are shared).
  EXPECT_EQ(store.ObjectCount(), 5u);
}

TEST(Store, ReleaseTreeFreesOnlyTheTopObject) {
  TPDFStructure store;
  TPDFObject* top = store.ParseObject("<< /A [1 2] /B << /C 3 >> >>");
  size_t count = store.ObjectCount();
  // The array, the inner dictionary and the other contents stay in the store, though the freed
  // dictionary no longer holds them.
  top->ReleaseTree();
  EXPECT_EQ(store.ObjectCount(), count - 1);

  auto* d = PDFCast<TPDFDictionary>(store.ParseObject("<< /A [1 2] /B 3 >>"));
  count = store.ObjectCount();
  d->DeleteKey("A");  // offered while held: nothing freed
  // This empties the dictionary but frees none of its former keys or values.
  d->ReleaseEntries();
  EXPECT_EQ(d->Count(), 0);
  EXPECT_EQ(store.ObjectCount(), count);
}

TEST(Store, AStreamsDictionaryLivesAndDiesWithIt) {
  TPDFStructure store;
  TPDFStream* stream = store.MakeStream("data");
  TPDFDictionary* dictionary = stream->GetDictionary();
  size_t count = store.ObjectCount();  // dictionary, stream, /Length, its number
  // The stream's hold protects its dictionary, so this is refused. ReleaseTree on the stream then
  // removes both, leaving the /Length name and its number.
  store.ReleaseObject(dictionary);
  EXPECT_EQ(store.ObjectCount(), count);
  stream->ReleaseTree();
  EXPECT_EQ(store.ObjectCount(), count - 2);

  // Held elsewhere too, the dictionary outlives the stream.
  TPDFStream* second = store.MakeStream("");
  TPDFArray* keeper = store.MakeArrayOf({second->GetDictionary()});
  count = store.ObjectCount();
  store.ReleaseObject(second);
  EXPECT_EQ(store.ObjectCount(), count - 1);
  EXPECT_EQ(keeper->GetItem(0)->Serialize(), "<<\n/Length 0\n>>\n");

  // SetDictionary lets the old dictionary go.
  TPDFStream* third = store.MakeStream("");
  count = store.ObjectCount();
  // The count stays level because one dictionary is created and the old one is freed. The new one
  // gets no /Length, as the serialized text shows.
  third->SetDictionary(store.MakeDictionary());
  // Setting the current dictionary again must not release it, since the stream still uses it.
  third->SetDictionary(third->GetDictionary());  // ignored
  third->SetDictionary(nullptr);                 // ignored
  EXPECT_EQ(store.ObjectCount(), count);
  EXPECT_EQ(third->Serialize(), "<<\n>>\nstream\n\nendstream");
}

TEST(Store, ReleasingManyObjectsKeepsCreationOrder) {
  TPDFStructure store;
  std::vector<TPDFObject*> tops;
  for (int i = 0; i < 100000; ++i) {
    tops.push_back(store.ParseObject("<< /Type /Page /Kids [" + std::to_string(i) + " 0 R] >>"));
  }
  TPDFName* marker = store.MakeName("Marker");
  // Per parsed text, five objects remain: the names Type, Page and Kids, the array and the
  // reference. The marker adds one.
  for (TPDFObject* top : tops) top->ReleaseTree();
  // Each dictionary is freed; its keys, values and the array stay unattached.
  EXPECT_EQ(store.ObjectCount(), 100000u * 5 + 1);
  EXPECT_EQ(store.FindName("Marker"), marker);
  // This parses a second Marker, which comes later in creation order, so the search must still
  // return the first.
  EXPECT_EQ(store.ParseObject("/Marker")->Kind(), 'N');
  EXPECT_EQ(store.FindName("Marker"), marker);
}

TEST(Store, ClearFreesEverything) {
  TPDFStructure store;
  store.MakeKeyName("Type");
  store.ParseObject("[1 2 3]");
  // Earlier pointers are dead after this. The shared names must be forgotten too, or MakeKeyName
  // would hand out a freed object.
  store.Clear();
  EXPECT_EQ(store.ObjectCount(), 0u);
  EXPECT_EQ(store.NumberPrecision(), 4);
  EXPECT_EQ(store.FindName("Type"), nullptr);
  // The cleared store makes names anew, and finds the new one.
  TPDFName* type = store.MakeKeyName("Type");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->GetName(), "Type");
  EXPECT_TRUE(type->IsKeyName());
  EXPECT_EQ(store.FindName("Type"), type);
  EXPECT_EQ(store.ObjectCount(), 1u);
}

TEST(Store, MakersSetValues) {
  TPDFStructure store;
  EXPECT_TRUE(store.MakeBoolean(true)->GetBoolean());
  EXPECT_FALSE(store.MakeName("A")->IsKeyName());
  EXPECT_FALSE(store.MakeString("x", false)->IsHex());
  EXPECT_EQ(store.MakeNumberArray({5, -6})->Serialize(), "[ 5 -6 ]");
  TPDFObject* a = store.MakeNull();
  TPDFObject* b = store.MakeBoolean(false);
  EXPECT_EQ(store.MakeArrayOf({a, b})->Serialize(), "[ null false ]");
  // MakeStream sets /Length from the data size, 3 bytes here.
  EXPECT_EQ(store.MakeStream("xyz")->GetDictionary()->GetIntegerEntry("Length", -1), 3);
}

}  // namespace
}  // namespace ostrinel
