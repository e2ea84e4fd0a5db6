// The object list over cross-reference entries: file order, where each
// object's text ends, and records made on first use that never move.
#include "document/VovovODEIndObjList.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/VovovODEDocument.h"

namespace ostrinel {
namespace {

// Past the offsets an entry of the list packs (16 GiB).
constexpr int64_t kFarOffset = int64_t{1} << 40;

TEST(IndObjListTest, SortsEntriesByOffsetAndEndsTextsAtTheNextOffset) {
  TPDFDocument doc;
  TPDFIndObjList list;
  const TPDFXRefEntries entries = {
      TPDFXRefEntry::InFile(3, 200, 0),
      TPDFXRefEntry::InStream(5, 9, 2),
      TPDFXRefEntry::InFile(1, 100, 0),
      TPDFXRefEntry::InFile(2, 100, 0),   // shares object 1's offset
      TPDFXRefEntry::InFile(4, 300, -1),  // not listed, but ends object 6
      TPDFXRefEntry::InFile(6, 260, 0),
      TPDFXRefEntry::InFile(7, 350, 0),
      TPDFXRefEntry::InFile(8, 380, 3),
      TPDFXRefEntry::InFile(9, kFarOffset, 0),
      TPDFXRefEntry::InFile(TPDFXRefEntry::kMaxNumber, 390, 0),
  };
  list.Assign(&doc, entries, {250}, kFarOffset + 50);
  struct Row {
    int32_t number;
    int64_t offset;
    int32_t generation;
    int64_t length;
    bool compressed;
  } rows[] = {
      {5, 0, 0, 0, true},          // compressed objects first, with no text in the file
      {1, 100, 0, 100, false},     // entries of one offset keep their order
      {2, 100, 0, 100, false},     // and both run to the next greater offset
      {3, 200, 0, 50, false},      // a section boundary ends the text
      {6, 260, 0, 40, false},      // so does the entry of a negative generation
      {7, 350, 0, 30, false},
      {8, 380, 3, 10, false},      // a generation of its own
      {TPDFXRefEntry::kMaxNumber, 390, 0, kFarOffset - 390, false},
      {9, kFarOffset, 0, 50, false},  // the last runs to the end of the file
  };
  ASSERT_EQ(list.size(), std::size(rows));
  // A look before the record is made describes it as the record will be.
  for (bool made : {false, true}) {
    for (size_t i = 0; i < std::size(rows); ++i) {
      EXPECT_EQ(list.NumberAt(i), rows[i].number) << "row " << i;
      EXPECT_EQ(list.OffsetAt(i), rows[i].offset) << "row " << i;
      TPDFIndObj scratch;
      TPDFIndObj* obj = made ? list[i] : &list.Peek(i, scratch);
      EXPECT_EQ(obj == &scratch, !made) << "row " << i;
      EXPECT_EQ(obj->Document, &doc) << "row " << i;
      EXPECT_EQ(obj->ObjectNumber, rows[i].number) << "row " << i;
      EXPECT_EQ(obj->Generation, rows[i].generation) << "row " << i;
      EXPECT_EQ(obj->TextOffset, rows[i].offset) << "row " << i;
      EXPECT_EQ(obj->TextLength, rows[i].length) << "row " << i;
      EXPECT_EQ(obj->InObjectStream, rows[i].compressed) << "row " << i;
    }
  }
  EXPECT_EQ(list.StreamNumberAt(0), 9);
  EXPECT_EQ(list[0]->StreamObjectNumber, 9);
  EXPECT_EQ(list[0]->StreamIndex, 2);
}

TEST(IndObjListTest, RecordsStayPutAsObjectsAreAdded) {
  TPDFDocument doc;
  TPDFIndObjList list;
  list.Assign(&doc, {TPDFXRefEntry::InFile(1, 10, 0)}, {}, 100);
  TPDFIndObj* first = list[0];
  first->Parsed = true;
  std::vector<TPDFIndObj*> added;
  for (int32_t n = 2; n < 300; ++n) added.push_back(list.Add(&doc, n));
  EXPECT_EQ(list[0], first);
  EXPECT_TRUE(list[0]->Parsed);
  // A record once made is what a look gives, with its state.
  TPDFIndObj scratch;
  EXPECT_EQ(&list.Peek(0, scratch), first);
  for (size_t i = 0; i < added.size(); ++i) {
    EXPECT_EQ(list[i + 1], added[i]) << "added " << i;
    EXPECT_EQ(added[i]->ObjectNumber, static_cast<int32_t>(i) + 2) << "added " << i;
    EXPECT_EQ(added[i]->TextOffset, 0) << "added " << i;
  }
  // The added objects have no text, so the last of the file still runs to
  // the end of the file.
  EXPECT_EQ(first->TextLength, 90);
}

}  // namespace
}  // namespace ostrinel
