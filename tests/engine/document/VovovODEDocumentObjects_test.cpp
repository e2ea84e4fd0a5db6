#include <gtest/gtest.h>

#include <memory>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "helpers/AcceptedKey.h"
#include "helpers/Deflate.h"
#include "helpers/LoadedPdf.h"
#include "helpers/TinyPdf.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

using ostrinel::test::AcceptKey;
using ostrinel::test::Deflate;
using ostrinel::test::ListReadableObjects;
using ostrinel::test::Sealed;
using ostrinel::test::SealedHex;
using ostrinel::test::StreamEntry;
using ostrinel::test::TinyPdf;

// The serialized object numbered number, or "missing".
std::string TextOf(TPDFDocument& doc, int32_t number) {
  TPDFIndObj* obj = doc.FindIndObj(number);
  if (obj == nullptr || obj->GetObject() == nullptr) return "missing";
  return obj->GetObject()->Serialize();
}

TEST(BuildIndObjListTest, OrdersByOffsetAndEndsTextsAtTheNextObjectOrSection) {
  TinyPdf pdf;
  pdf.Object(3, "(three)");
  pdf.Object(1, "(one)");
  pdf.Object(2, "(two)");
  int64_t table = pdf.Table("");
  auto doc = ListReadableObjects(pdf.Finish(table));
  ASSERT_EQ(doc->IndObjs.size(), 3u);
  EXPECT_EQ(doc->IndObjs[0]->ObjectNumber, 3);
  EXPECT_EQ(doc->IndObjs[1]->ObjectNumber, 1);
  EXPECT_EQ(doc->IndObjs[2]->ObjectNumber, 2);
  EXPECT_EQ(doc->GetIndObjText(doc->IndObjs[1]), "1 0 obj\n(one)\nendobj\n");
  // The last object ends where the cross-reference section starts.
  EXPECT_EQ(doc->GetIndObjText(doc->IndObjs[2]), "2 0 obj\n(two)\nendobj\n");
  EXPECT_EQ(TextOf(*doc, 2), "(two)");
}

// Whichever entry sorts first, the object found at the shared offset parses
// and the other entry reads as null.
TEST(BuildIndObjListTest, SharedOffsetParsesTheObjectThatIsThere) {
  for (int there : {1, 2}) {
    TinyPdf pdf;
    pdf.Object(there, "(there)");
    pdf.offsets[3 - there] = pdf.offsets[there];
    auto doc = ListReadableObjects(pdf.Finish(pdf.Table("")));
    EXPECT_EQ(TextOf(*doc, there), "(there)") << there;
    EXPECT_EQ(TextOf(*doc, 3 - there), "null") << there;
  }
}

TEST(FindIndObjTest, FindsOnlyListedNumbers) {
  TinyPdf pdf;
  pdf.Object(2, "2");
  pdf.Object(5, "5");
  auto doc = ListReadableObjects(pdf.Finish(pdf.Table("")));
  struct Case {
    int32_t number;
    bool found;
  } cases[] = {{0, false}, {1, false}, {2, true}, {3, false}, {5, true}, {6, false}, {-1, false}};
  for (const Case& c : cases) {
    TPDFIndObj* obj = doc->FindIndObj(c.number);
    EXPECT_EQ(obj != nullptr, c.found) << c.number;
    if (obj != nullptr) {
      EXPECT_EQ(obj->ObjectNumber, c.number);
    }
  }
  // References resolve through the document.
  TPDFIndRef* ref = doc->Structure->MakeIndRef(5, 0);
  ASSERT_NE(ref->Resolve(), nullptr);
  EXPECT_EQ(ref->Resolve()->Serialize(), "5");
  EXPECT_EQ(doc->Structure->MakeIndRef(4, 0)->Resolve(), nullptr);
}

// An object stream 5 holding objects 10, 11 and 16, and the entries that
// point into it, read through a cross-reference stream.
std::string ObjectStreamFile(const std::string& filter, const std::string& streamType) {
  const std::string objects = "<< /A 1 >> [1 2] (sixteen) ";
  const std::string table = "10 0 11 11 16 17 ";
  std::string data = table + objects;
  TinyPdf pdf;
  pdf.Stream(5, "/Type /" + streamType + " /N 3 /First 17" + filter,
             filter.empty() ? data : Deflate(data));
  pdf.Stream(7, "/Type /XObject", "not an object stream");
  auto type2 = [](uint64_t stream, uint64_t index) {
    return StreamEntry({{2, 1}, {stream, 2}, {index, 1}});
  };
  std::string entries = StreamEntry({{1, 1}, {static_cast<uint64_t>(pdf.offsets[5]), 2}, {0, 1}}) +
                        StreamEntry({{1, 1}, {static_cast<uint64_t>(pdf.offsets[7]), 2}, {0, 1}}) +
                        type2(5, 0) + type2(5, 1) + type2(5, 3) +  // past /N
                        type2(5, 1) +  // the table lists 11 at this index, and 13 nowhere
                        type2(9, 0) +  // no such object stream
                        type2(7, 0) +  // not an object stream
                        type2(5, 0);   // the table lists 10 at this index, and 16 last
  int64_t xref = pdf.XRefStream(20, "/Size 21 /W [1 2 1] /Index [5 1 7 1 10 7]", entries);
  return pdf.Finish(xref);
}

TEST(ObjectStreamTest, CutsObjectsFromTheirSlots) {
  for (const char* filter : {"", " /Filter /FlateDecode"}) {
    auto doc = ListReadableObjects(ObjectStreamFile(filter, "ObjStm"));
    EXPECT_EQ(TextOf(*doc, 10), "<<\n/A 1\n>>\n") << filter;
    EXPECT_EQ(TextOf(*doc, 11), "[ 1 2 ]") << filter;
    // A wrong index: the object is found by its number; the last object runs
    // to the end of the data.
    EXPECT_EQ(TextOf(*doc, 16), "(sixteen)") << filter;
    EXPECT_EQ(TextOf(*doc, 12), "null") << filter;
    EXPECT_EQ(TextOf(*doc, 13), "null") << filter;
    EXPECT_EQ(TextOf(*doc, 14), "null") << filter;
    EXPECT_EQ(TextOf(*doc, 15), "null") << filter;
    // One decoding serves every object of the stream.
    EXPECT_EQ(doc->ObjectStreams.size(), 1u) << filter;
    EXPECT_TRUE(doc->FindIndObj(10)->Decrypted) << filter;
  }
}

TEST(ObjectStreamTest, StreamOfAnotherTypeHoldsNoObjects) {
  auto doc = ListReadableObjects(ObjectStreamFile("", "XObject"));
  EXPECT_EQ(TextOf(*doc, 10), "null");
  EXPECT_TRUE(doc->ObjectStreams.empty());
}

TEST(AddIndObjTest, NumbersAfterTheHighestAndUpdatesSize) {
  TinyPdf pdf;
  pdf.Object(41, "1");
  pdf.Object(7, "2");
  auto doc = ListReadableObjects(pdf.Finish(pdf.Table("")));
  TPDFObject* obj = doc->Structure->MakeString("new", false);
  TPDFIndObj* added = doc->AddIndObj(obj);
  EXPECT_EQ(added->ObjectNumber, 42);
  EXPECT_EQ(doc->Trailer->GetIntegerEntry("Size", 0), 43);
  EXPECT_EQ(obj->IndirectNumber(), 42);
  EXPECT_EQ(doc->FindIndObj(42), added);
  EXPECT_EQ(TextOf(*doc, 41), "1");

  // Through the store's event and as a reference.
  int32_t number = 0;
  int32_t generation = -1;
  doc->Structure->OnNewIndirectObject(nullptr, number, generation, doc->Structure->MakeNumeric(5));
  EXPECT_EQ(number, 43);
  EXPECT_EQ(generation, 0);
  TPDFIndRef* ref = doc->AddIndirect(doc->Structure->MakeNumeric(6));
  EXPECT_EQ(ref->GetObjectNumber(), 44);
  EXPECT_EQ(ref->Resolve()->Serialize(), "6");
  EXPECT_EQ(doc->Trailer->GetIntegerEntry("Size", 0), 45);
}

TEST(AddIndObjTest, FirstObjectOfAnEmptyDocument) {
  TPDFDocument doc;
  TPDFIndObj* added = doc.AddIndObj(doc.Structure->MakeNull());
  EXPECT_EQ(added->ObjectNumber, 1);
  EXPECT_EQ(doc.Trailer->GetIntegerEntry("Size", 0), 2);
}

TEST(ClearTest, LeavesAnEmptyDocument) {
  auto doc = ListReadableObjects(ObjectStreamFile("", "ObjStm"));
  TextOf(*doc, 10);
  doc->Version = "1.5";
  doc->Clear();
  EXPECT_TRUE(doc->IndObjs.empty());
  EXPECT_TRUE(doc->ObjectStreams.empty());
  EXPECT_TRUE(doc->FileData.empty());
  EXPECT_EQ(doc->FindIndObj(10), nullptr);
  ASSERT_NE(doc->Trailer, nullptr);
  EXPECT_EQ(doc->Trailer->Count(), 0);
  EXPECT_EQ(doc->Version, "1.5");
  EXPECT_EQ(doc->Structure->ObjectCount(), 1u);
}

// An object stream stored encrypted is decrypted as a whole before its
// objects are cut from it, once a password was accepted.
TEST(ObjectStreamTest, DecryptsAnEncryptedObjectStreamFirst) {
  const std::string data = "10 0 (inside)";
  TinyPdf pdf;
  pdf.Stream(5, "/Type /ObjStm /N 1 /First 5", Sealed(5, data));
  std::string entries = StreamEntry({{1, 1}, {static_cast<uint64_t>(pdf.offsets[5]), 2}, {0, 1}}) +
                        StreamEntry({{2, 1}, {5, 2}, {0, 1}});
  int64_t xref = pdf.XRefStream(20, "/Size 21 /W [1 2 1] /Index [5 1 10 1]", entries);
  for (bool accepted : {true, false}) {
    auto doc = ListReadableObjects(pdf.Finish(xref));
    AcceptKey(*doc);
    if (!accepted) doc->AcceptedPassword.clear();
    EXPECT_EQ(TextOf(*doc, 10), accepted ? "(inside)" : "null") << accepted;
    EXPECT_EQ(doc->FindIndObj(5)->Decrypted, accepted) << accepted;
  }
}

TEST(PrepareIndObjTest, DecryptsEverythingReachableOnce) {
  TinyPdf pdf;
  std::string one = "<< /Self 1 0 R /Next 2 0 R /S ";
  one += SealedHex(1, "one");
  one += " >>";
  std::string two = "[ 1 0 R 9 0 R ";
  two += SealedHex(2, "two");
  two += " ]";
  pdf.Object(1, one);
  pdf.Object(2, two);
  pdf.Object(3, SealedHex(3, "three"));
  auto doc = ListReadableObjects(pdf.Finish(pdf.Table("")));
  AcceptKey(*doc);
  doc->PrepareIndObj(1);
  EXPECT_EQ(TextOf(*doc, 1), "<<\n/Self 1 0 R\n/Next 2 0 R\n/S <6F6E65>\n>>\n");  // "one"
  EXPECT_EQ(TextOf(*doc, 2), "[ 1 0 R 9 0 R <74776F> ]");
  // Not reachable from object 1.
  EXPECT_FALSE(doc->FindIndObj(3)->Decrypted);
  doc->PrepareReferences(doc->Structure->MakeArrayOf({doc->Structure->MakeIndRef(3, 0)}));
  EXPECT_EQ(TextOf(*doc, 3), "<7468726565>");
}

// An object made in memory holds plain contents, which the writer encrypts
// in an encrypted document like every decrypted object.
TEST(AddIndObjTest, NewObjectIsEncryptedBeforeWriting) {
  TPDFDocument doc;
  AcceptKey(doc);
  TPDFIndObj* added = doc.AddIndObj(doc.Structure->MakeString("new", false));
  EXPECT_TRUE(added->Decrypted);
  added->Encrypt();
  EXPECT_EQ(PDFCast<TPDFString>(added->Object)->GetBytes(), Sealed(1, "new"));
}

}  // namespace
}  // namespace ostrinel
