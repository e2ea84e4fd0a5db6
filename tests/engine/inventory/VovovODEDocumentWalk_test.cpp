#include "inventory/VovovODEDocumentWalk.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "helpers/LoadedPdf.h"
#include "helpers/OnePagePdf.h"
#include "inventory/VovovODEJpegImage.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

std::unique_ptr<TPDFDocument> Load(const std::map<int, std::string>& objects,
                                   const std::string& trailer = "/Root 1 0 R") {
  bool loaded = false;
  auto doc = test::LoadPdf(test::PdfOfObjects(objects, trailer), loaded);
  EXPECT_TRUE(loaded);
  return doc;
}

// The /Name of each page in page order.
std::string PageNames(TPDFDocument& doc) {
  std::string names;
  for (TPDFDictionary* page : ListPages(doc)) {
    auto* name = PDFCast<TPDFName>(page->GetValue("Name"));
    names += name != nullptr ? name->GetName() : "?";
  }
  return names;
}

TEST(DocumentWalkTest, ListsPagesInOrderAndEndsOnHostileTrees) {
  struct Case {
    const char* what;
    std::map<int, std::string> objects;
    std::string pages;
  };
  const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
  const Case cases[] = {
      {"nested nodes",
       {{1, catalog},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>"},
        {3, "<< /Type /Pages /Kids [5 0 R 6 0 R] /Count 2 >>"},
        {4, "<< /Type /Page /Name /C >>"},
        {5, "<< /Type /Page /Name /A >>"},
        {6, "<< /Type /Page /Name /B >>"}},
       "ABC"},
      {"page without /Type, node without /Kids, item that is no page",
       {{1, catalog},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 9 0 R] >>"},
        {3, "<< /Name /A >>"},
        {4, "<< /Type /Pages >>"},
        {5, "42"}},
       "A"},
      {"a stream, an array and a node without /Kids are no pages; a page listed twice once",
       {{1, catalog},
        {2, "<< /Type /Pages /Kids [6 0 R 3 0 R 4 0 R 5 0 R 6 0 R] >>"},
        {3, "stream:/Name /S|data"},
        {4, "[/Name /X]"},
        {5, "<< /Type /Pages /Name /N >>"},
        {6, "<< /Type /Page /Name /A >>"}},
       "A"},
      {"a node that lists itself and its parent",
       {{1, catalog},
        {2, "<< /Type /Pages /Kids [3 0 R 2 0 R] >>"},
        {3, "<< /Type /Pages /Kids [4 0 R 3 0 R 2 0 R] >>"},
        {4, "<< /Type /Page /Name /A >>"}},
       "A"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto doc = Load(cases[i].objects);
    EXPECT_EQ(PageNames(*doc), cases[i].pages) << i << " " << cases[i].what;
  }
}

// Leaves whose scans show a dictionary without /Kids or /Pages are listed
// without parsing them; the rest are parsed to tell.
TEST(DocumentWalkTest, ListsPagesTheScanVouchesForUnparsed) {
  auto doc = Load({
      {1, "<< /Type /Catalog /Pages 2 0 R >>"},
      {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"},
      {3, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>"},
      {4, "<< /Type /Page /Parent 2 0 R >>"},
      {5, "<< /Type /Page /Parent 2 0 R /Kids [] >>"},
      {6, "stream:/Kind /Content|q Q"},
  });
  std::vector<TPDFPageEntry> pages = ListPageEntries(*doc);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[1].ObjectNumber, 4);
  EXPECT_EQ(pages[1].Dictionary, nullptr);
  EXPECT_FALSE(doc->FindIndObj(4)->Parsed);
  // Page 1 was parsed by the load; 5 holds /Kids.
  EXPECT_NE(pages[0].Dictionary, nullptr);
  EXPECT_NE(pages[2].Dictionary, nullptr);
  EXPECT_EQ(PageDictionary(*doc, pages[1]), doc->FindIndObj(4)->GetObject());
}

TEST(DocumentWalkTest, VisitsEveryReachableDictionaryOnceWithItsHolder) {
  auto doc =
      Load(test::OnePage("/Extra << /Loop 1 0 R /Note 5 0 R >>", "/Annots [<< /Subtype /Text >>]",
                         {{4, "<< /Unreached true >>"}, {5, "stream:/Kind /Data|bytes"}}));
  std::map<std::string, std::string> seen;
  VisitReachableDictionaries(*doc, [&seen](const TPDFReachedDictionary& reached) {
    std::string text = reached.Dictionary->Serialize();
    std::string holder = ObjectPlace(reached.ObjectNumber, reached.Generation);
    if (reached.Stream != nullptr) holder += " stream";
    EXPECT_TRUE(seen.emplace(text, holder).second) << "twice: " << text;
  });
  // The load adds nothing to the page: every dictionary is the file's.
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen["<<\n/Subtype /Text\n>>\n"], "object 3 0");
  EXPECT_EQ(seen["<<\n/Loop 1 0 R\n/Note 5 0 R\n>>\n"], "object 1 0");
  EXPECT_EQ(seen["<<\n/Kind /Data\n/Length 5\n>>\n"], "object 5 0 stream");
  EXPECT_EQ(seen.count("<<\n/Unreached true\n>>\n"), 0u);
}

TEST(DocumentWalkTest, NamesPlacesAndAnnotations) {
  auto doc = Load({
      {1, "<< /Type /Catalog /Pages 2 0 R >>"},
      {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
      {3, "<< /Type /Page /Parent 2 0 R >>"},
      {4, "<< /Type /Page /Parent 2 0 R /Annots 5 0 R >>"},
      {5, "[6 0 R << /Subtype /Link >> 7 0 R]"},
      {6, "<< /Subtype /Text >>"},
      {7, "(no dictionary)"},
  });
  std::string places;
  VisitPageAnnotations(*doc, [&places](const TPDFPageAnnotation& a) { places += a.Place() + ";"; });
  EXPECT_EQ(places, "page 2, object 6 0;page 2;");
  TPDFPlaces named(*doc);
  std::string where;
  VisitReachableDictionaries(*doc, [&](const TPDFReachedDictionary& reached) {
    if (reached.Dictionary->IndexOfKey("Type") >= 0) where += named.Of(reached) + ";";
  });
  EXPECT_NE(where.find("catalog;"), std::string::npos) << where;
  EXPECT_NE(where.find("page 1;"), std::string::npos) << where;
  EXPECT_NE(where.find("page 2;"), std::string::npos) << where;
  EXPECT_NE(where.find("object 2 0;"), std::string::npos) << where;
}

// A walk given names must visit, in the same order, every dictionary that a
// full walk visits and a finder for those names would read, while parsing
// no object that cannot hold them.
TEST(DocumentWalkTest, AWalkForNamesParsesOnlyTheObjectsThatMayHoldThem) {
  const std::map<int, std::string> more = {
      {4, "<< /XObject << /Im 5 0 R /Fm 6 0 R >> >>"},
      // JPEG only through its indirect /Filter.
      {5, "stream:/Filter 7 0 R|jpeg"},
      // /Metadata, escaped.
      {6, "<< /Meta#64ata 10 0 R >>"},
      {7, "[/DCTDecode]"},
      // 8 and 9 hold none of the names, nor do the objects they refer to;
      // a parsed 9 gives 16 before 15 (its own entries before those of
      // the containers inside it).
      {8, "<< /Next 9 0 R >>"},
      {9, "<< /Plain true /Deeper [[<< /Leaf 15 0 R >>]] /Side 16 0 R >>"},
      {10, "<< /Leaf 1 >>"},
      {11, "stream:/Type /Metadata|<x/>"},
      {12, "stream:/Kind /Content|q Q"},
      {13, "<< /Metadata 14 0 R >>"},
      {14, "stream:/Subtype /XML|<y/>"},
      {15, "<< /Via 13 0 R >>"},
      {16, "<< /Via 18 0 R >>"},
      {18, "<< /Metadata 14 0 R >>"},
  };
  const std::map<int, std::string> objects =
      test::OnePage("/Extra 8 0 R /Metadata 11 0 R", "/Resources 4 0 R /Contents 12 0 R", more);
  const std::string_view names[] = {"Metadata", "DCTDecode"};
  auto read = [](std::string& seen) {
    return [&seen](const TPDFReachedDictionary& reached) {
      bool jpeg = reached.Stream != nullptr && IsJpegStream(reached.Stream);
      if (jpeg || reached.Dictionary->IndexOfKey("Metadata") >= 0)
        seen += ObjectPlace(reached.ObjectNumber, reached.Generation) + ";";
    };
  };
  std::string full;
  VisitReachableDictionaries(*Load(objects), read(full));
  EXPECT_EQ(full, "object 1 0;object 5 0;object 6 0;object 18 0;object 13 0;");
  // With a walk memo, a walk for other names learns the order first, and
  // the walk for names goes down it.
  for (bool memo : {false, true}) {
    SCOPED_TRACE(memo ? "with a walk memo" : "without");
    auto doc = Load(objects);
    std::unique_ptr<TPDFWalkMemoScope> scope;
    if (memo) {
      // A parsed referent has no scan: its names come from its tree.
      doc->FindIndObj(7)->GetObject();
      scope = std::make_unique<TPDFWalkMemoScope>(*doc);
      const std::string_view other[] = {"PieceInfo"};
      std::string none;
      VisitReachableDictionaries(*doc, other, read(none));
      EXPECT_TRUE(doc->WalkMemo->OrderKnown);
    }
    std::string keyed;
    VisitReachableDictionaries(*doc, names, read(keyed));
    EXPECT_EQ(keyed, full);
    // (The load itself parsed the first page's content stream, 12.)
    for (int32_t unparsed : {8, 9, 10}) {
      EXPECT_FALSE(doc->FindIndObj(unparsed)->Parsed) << unparsed;
    }
  }
}

// Annotations visited for keys: those whose objects hold none of them are
// left out, unparsed; one written in place is visited as always.
TEST(DocumentWalkTest, AnAnnotationVisitForKeysLeavesOutTheAnnotationsWithoutThem) {
  auto doc = Load(test::OnePage(
      "", "/Annots [4 0 R 5 0 R << /Subtype /Link >>]",
      {{4, "<< /Subtype /Text /Contents (no author) >>"}, {5, "<< /Subtype /Text /T (Ann) >>"}}));
  const std::string_view keys[] = {"T"};
  std::string places;
  VisitPageAnnotations(*doc, keys, [&](const TPDFPageAnnotation& a) { places += a.Place() + ";"; });
  EXPECT_EQ(places, "page 1, object 5 0;page 1;");
  EXPECT_FALSE(doc->FindIndObj(4)->Parsed);
}

}  // namespace
}  // namespace ostrinel
