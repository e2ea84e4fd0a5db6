/*
 * Loads small PDFs built from a map of object number to body text and checks how the page tree
 * finds pages, lists content streams and gives out resources and fonts. Loading already selects
 * page 1 when the search finds one, so many checks run before any SelectPage call. Selecting only
 * reads the page, while MakeDrawable, GetPageResources and AddFontToPage may change it, and the
 * tests compare the state around those calls. Broken trees must still load; they show up as a page
 * not found or a null selection.
 */
#include "document/VovovODEPageTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/VovovODEFont.h"
#include "content/VovovODEPainter.h"
#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "helpers/LoadedPdf.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

using ostrinel::test::LoadPdf;
using ostrinel::test::PdfOfObjects;
using Objects = std::map<int, std::string>;

// Names object 2 as the root of the page tree, so a table used with this catalog has to put its
// top /Pages node there.
const char kCatalog[] = "<< /Type /Catalog /Pages 2 0 R >>";
// /Parent names the root even where a table hangs the page below another node, as TwoLevelTree
// does. The page search is expected to go by /Kids and /Count, not by this entry.
const char kPage[] = "<< /Type /Page /Parent 2 0 R >>";

// Root /Count 3, every page a kid of the root.
Objects FlatTree() {
  return {{1, kCatalog},
          {2, "<< /Type /Pages /Count 3 /Kids [3 0 R 4 0 R 5 0 R] >>"},
          {3, kPage},
          {4, kPage},
          {5, kPage}};
}

// Root /Count 5 over node 3 (/Count 3: pages 5, 6, 7) and node 4 (/Count 2:
// pages 8, 9); countOfFirst replaces node 3's /Count.
Objects TwoLevelTree(const std::string& countOfFirst = "3") {
  // Numbered top down, so that an expected result can be read off the table: pages 1 to 5 are
  // objects 5 to 9 as long as node 3 keeps its /Count of 3.
  return {{1, kCatalog},
          {2, "<< /Type /Pages /Count 5 /Kids [3 0 R 4 0 R] >>"},
          {3, "<< /Type /Pages /Count " + countOfFirst + " /Kids [5 0 R 6 0 R 7 0 R] >>"},
          {4, "<< /Type /Pages /Count 2 /Kids [8 0 R 9 0 R] /Resources << /ProcSet [/PDF] >> >>"},
          {5, kPage},
          {6, kPage},
          {7, kPage},
          {8, kPage},
          {9, kPage}};
}

// objects with some bodies replaced or added.
Objects With(Objects objects, const Objects& changes) {
  // Works on its own copy of the table. The index operator replaces the body of a number already
  // there and adds a number that is new, so one call can do both.
  for (const auto& [number, body] : changes) objects[number] = body;
  return objects;
}

// Gives tests a value that can be compared across documents. Object 0 heads the free list in a PDF
// and can't be a page, so 0 is free to mean that no page was found.
int PageNumberOf(TPDFDictionary* page) {
  return page != nullptr ? page->IndirectNumber() : 0;
}

// Cycles, bad counts and missing pages are listed beside sound trees because they must end with no
// page, not with endless descent or a page from another place.
TEST(PageTreeTest, FindPageFollowsKidsAndCounts) {
  struct Case {
    const char* what;
    Objects objects;
    int page;
    int expected;  // object number of the page found, 0 for none
  };
  // In the two-level tree, page 4 passes node 3, whose /Count covers pages 1 to 3, and becomes
  // page 4 - 3 = 1 of node 4: object 8. With node 3's /Count lowered to 1, page 2 passes it in the
  // same way, 2 - 1 = 1, and again gives object 8, although node 3 lists three pages. In the mixed
  // tree a page kid uses up one number and node 4 two, so page 4 is object 7.
  const std::vector<Case> cases = {
      {"flat tree, first page", FlatTree(), 1, 3},
      {"flat tree, last page", FlatTree(), 3, 5},
      {"page 0", FlatTree(), 0, 0},
      {"beyond the count", FlatTree(), 4, 0},
      {"two levels, last page of the first node", TwoLevelTree(), 3, 7},
      {"two levels, first kid of the second node", TwoLevelTree(), 4, 8},
      {"two levels, last page", TwoLevelTree(), 5, 9},
      {"a smaller /Count is trusted: page 2 is the second node's first kid", TwoLevelTree("1"), 2,
       8},
      {"pages and nodes mixed",
       {{1, kCatalog},
        {2, "<< /Type /Pages /Count 4 /Kids [3 0 R 4 0 R 7 0 R] >>"},
        {3, kPage},
        {4, "<< /Type /Pages /Count 2 /Kids [5 0 R 6 0 R] >>"},
        {5, kPage},
        {6, kPage},
        {7, kPage}},
       4,
       7},
      {"direct kids and other types are skipped, not counted",
       With(FlatTree(), {{2,
                          "<< /Type /Pages /Count 2 /Kids [<< /Type /Page >> 3 0 R 6 0 R "
                          "4 0 R] >>"},
                         {6, "<< /Type /Annot >>"}}),
       2, 4},
      {"flat kid that is no page falls back to the search",
       With(FlatTree(),
            {{2, "<< /Type /Pages /Count 2 /Kids [6 0 R 3 0 R] >>"}, {6, "<< /Type /Annot >>"}}),
       1, 3},
      {"root without /Count has no pages",
       With(FlatTree(), {{2, "<< /Type /Pages /Kids [3 0 R] >>"}}), 1, 0},
      {"negative /Count", With(FlatTree(), {{2, "<< /Type /Pages /Count -2 /Kids [3 0 R] >>"}}), 1,
       0},
      {"/Kids not an array", With(FlatTree(), {{2, "<< /Type /Pages /Count 1 /Kids 3 0 R >>"}}), 1,
       0},
      {"root listing itself", With(FlatTree(), {{2, "<< /Type /Pages /Count 1 /Kids [2 0 R] >>"}}),
       1, 0},
      {"two nodes listing each other",
       With(FlatTree(), {{2, "<< /Type /Pages /Count 2 /Kids [6 0 R 5 0 R] >>"},
                         {6, "<< /Type /Pages /Count 2 /Kids [7 0 R] >>"},
                         {7, "<< /Type /Pages /Count 2 /Kids [6 0 R] >>"}}),
       1, 0},
      {"/Count larger than the pages below it",
       With(FlatTree(), {{2, "<< /Type /Pages /Count 3 /Kids [6 0 R] >>"},
                         {6, "<< /Type /Pages /Count 3 /Kids [3 0 R] >>"}}),
       2, 0},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    bool loaded = false;
    // Each row gets a document of its own, so nothing that one search leaves behind can help or
    // spoil the next.
    auto doc = LoadPdf(PdfOfObjects(cases[i].objects), loaded);
    // Has to be an ASSERT, since the next statement goes through doc. It also demands that files
    // with cyclic or miscounted trees load.
    ASSERT_TRUE(loaded) << "row " << i << ": " << cases[i].what;
    EXPECT_EQ(PageNumberOf(doc->PageTree->FindPage(cases[i].page)), cases[i].expected)
        << "row " << i << ": " << cases[i].what;
  }
}

// A chain of nested /Pages nodes, each with /Count 1, with one page at the
// bottom: found up to the depth limit, not beyond.
TEST(PageTreeTest, DepthLimitEndsTheSearch) {
  // Tries the last depth that is accepted and the first that is refused, so a limit moved by one
  // in either direction fails.
  for (int depth : {kMaxPageTreeDepth, kMaxPageTreeDepth + 1}) {
    Objects objects{{1, kCatalog}};
    const int first = 2;
    // Runs to first + depth inclusive, which makes the root and depth nodes below it. For a depth
    // of 3 these are objects 2 to 5, and the page becomes object 6.
    for (int n = first; n <= first + depth; ++n) {
      // Object 9999 doesn't exist. Standing before the real kid, it must be skipped without using
      // up page 1, and it gives the node two kids against a /Count of 1, so the kid's position
      // alone doesn't lead to the page.
      objects[n] = "<< /Type /Pages /Count 1 /Kids [9999 0 R " + std::to_string(n + 1) + " 0 R] >>";
    }
    objects[first + depth + 1] = kPage;
    bool loaded = false;
    auto doc = LoadPdf(PdfOfObjects(objects), loaded);
    ASSERT_TRUE(loaded) << depth;
    EXPECT_EQ(PageNumberOf(doc->PageTree->FindPage(1)),
              depth <= kMaxPageTreeDepth ? first + depth + 1 : 0)
        << depth;
  }
}

// Serialize lays out its text differently from the rows, so both sides lose blanks and newlines
// before they are compared: "[10 0 R 11 0 R]" becomes "[100R110R]" on either side.
std::string WithoutSpaces(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
  return text;
}

// The selection lists the page's streams and changes nothing in the page;
// the first drawing makes /Contents an array whose last item is a new marked
// stream or the own one already there.
TEST(PageTreeTest, SelectionKeepsContentsAndDrawingEndsThemWithAnOwnStream) {
  // One byte over the limit and, below, exactly at it: the first must make the drawing start a new
  // stream, the second must still be reused. Spaces mean nothing in page content, so only the size
  // differs.
  const std::string big(kMaxOwnContentBytes + 1, ' ');
  const std::string limit(kMaxOwnContentBytes, ' ');
  struct Case {
    const char* what;
    std::string contents;  // the page's /Contents entry, empty for none
    Objects extra;         // objects 10 and up
    int listed;            // ContentStreamCount after the selection
    int streams;           // ContentStreamCount after drawing
    bool appended;         // drawing appended a new marked stream
    std::string painter;   // the painter's content after the selection
  };
  // A body "stream:entries|data" gives the stream's dictionary entries before the bar and its data
  // after it. The painter's content ends in a newline even when nothing was loaded; "BT ET" also
  // gets a space before it, while the text of limit, which already ends in one, does not. In the
  // row with a missing object and a number, both items keep their places when the page is drawn
  // on, so the count is 2 + 1 = 3 although none was listed before.
  const std::vector<Case> cases = {
      {"no /Contents", "", {}, 0, 1, true, "\n"},
      {"one stream reference", "/Contents 10 0 R", {{10, "stream:|0 g"}}, 1, 2, true, "\n"},
      {"reference to an array",
       "/Contents 11 0 R",
       {{10, "stream:|0 g"}, {11, "[10 0 R]"}},
       1,
       2,
       true,
       "\n"},
      {"own stream last",
       "/Contents [10 0 R 11 0 R]",
       {{10, "stream:|0 g"}, {11, "stream:/LC /rARI|BT ET"}},
       2,
       2,
       false,
       "BT ET \n"},
      {"own stream at the size limit",
       "/Contents [11 0 R]",
       {{11, "stream:/LC /rARI|" + limit}},
       1,
       1,
       false,
       limit + "\n"},
      {"own stream over the size limit",
       "/Contents [11 0 R]",
       {{11, "stream:/LC /rARI|" + big}},
       1,
       2,
       true,
       "\n"},
      {"marker of another value",
       "/Contents [11 0 R]",
       {{11, "stream:/LC /other|x"}},
       1,
       2,
       true,
       "\n"},
      {"empty array", "/Contents []", {}, 0, 1, true, "\n"},
      {"missing object and a number", "/Contents [12 0 R 7]", {}, 0, 3, true, "\n"},
      {"a number", "/Contents 7", {}, 0, 0, false, "\n"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // The row's extra objects start at 10, so adding the catalog, the root and the page as 1 to 3
    // can't overwrite them.
    Objects objects = c.extra;
    objects[1] = kCatalog;
    objects[2] = "<< /Type /Pages /Count 1 /Kids [3 0 R] >>";
    objects[3] = "<< /Type /Page " + c.contents + " >>";
    bool loaded = false;
    auto doc = LoadPdf(PdfOfObjects(objects), loaded);
    ASSERT_TRUE(loaded) << "row " << i << ": " << c.what;
    TPDFPageTree& tree = *doc->PageTree;
    // Page 1 is selected by the loading itself; the checks down to the painter's content see that
    // first selection.
    ASSERT_NE(tree.CurrentPage, nullptr) << "row " << i;
    EXPECT_EQ(tree.CurrentPageNumber, 1) << "row " << i;
    EXPECT_EQ(tree.ContentStreamCount, c.listed) << "row " << i << ": " << c.what;
    // The count and the vector are kept separately and must agree, here and again after the
    // drawing.
    EXPECT_EQ(tree.ContentStreams.size(), static_cast<size_t>(c.listed)) << "row " << i;
    EXPECT_EQ(tree.Painter->GetContent(), c.painter) << "row " << i << ": " << c.what;
    // Selecting a second time must create no object and leave /Contents as the row wrote it. The
    // document therefore still holds exactly the objects put into the file.
    tree.SelectPage(1);
    EXPECT_EQ(doc->IndObjs.size(), objects.size()) << "row " << i << ": " << c.what;
    TPDFObject* listed = tree.CurrentPage->GetValue("Contents");
    // The row holds key and value, so the 10 characters of "/Contents " are cut off to leave the
    // value. A page without the entry gives null, which is compared as empty text.
    EXPECT_EQ(WithoutSpaces(listed != nullptr ? listed->Serialize() : ""),
              WithoutSpaces(c.contents.empty() ? "" : c.contents.substr(strlen("/Contents "))))
        << "row " << i << ": " << c.what;

    // Fails only in the row where /Contents is a number: there is no stream to draw into and none
    // is made.
    EXPECT_EQ(tree.MakeDrawable(), c.streams > 0) << "row " << i << ": " << c.what;
    EXPECT_EQ(tree.ContentStreamCount, c.streams) << "row " << i << ": " << c.what;
    EXPECT_EQ(tree.ContentStreams.size(), static_cast<size_t>(c.streams)) << "row " << i;
    if (c.streams == 0) continue;
    // The true makes GetValue follow a reference, which is needed where /Contents names an array
    // object instead of holding the array itself.
    auto* contents = PDFCast<TPDFArray>(tree.CurrentPage->GetValue("Contents", true));
    ASSERT_NE(contents, nullptr) << "row " << i;
    ASSERT_EQ(contents->Count(), c.streams) << "row " << i;
    // Streams can't be written directly inside an array, so the last item has to be a reference,
    // and it must lead to the very stream the tree lists last.
    auto* last = PDFCast<TPDFIndRef>(contents->GetItem(contents->Count() - 1));
    ASSERT_NE(last, nullptr) << "row " << i;
    EXPECT_EQ(last->Resolve(), tree.ContentStreams.back()) << "row " << i;
    // Streams made for the drawing have no text in the file.
    EXPECT_EQ(doc->FindIndObj(last->GetObjectNumber())->TextOffset == 0, c.appended)
        << "row " << i << ": " << c.what;
    // The marker is how a later drawing knows the stream as its own. With another value, as in the
    // /other row, a further stream is appended.
    TPDFDictionary* lastDict = tree.ContentStreams.back()->GetDictionary();
    EXPECT_NE(lastDict->Serialize().find("/LC /rARI"), std::string::npos) << "row " << i;
    // Making the page drawable must not alter the content loaded at selection, whether the stream
    // was reused or newly made.
    EXPECT_EQ(tree.Painter->GetContent(), c.painter) << "row " << i << ": " << c.what;
    // Page content runs in the order of the array, so items and listed streams must match index by
    // index. The cast also shows that a plain number in /Contents doesn't survive the drawing.
    for (int k = 0; k < contents->Count(); ++k) {
      auto* item = PDFCast<TPDFIndRef>(contents->GetItem(k));
      ASSERT_NE(item, nullptr) << "row " << i << " item " << k;
      EXPECT_EQ(item->Resolve(), tree.ContentStreams[static_cast<size_t>(k)]) << "row " << i;
    }
  }
}

// The new stream goes into the array object that /Contents refers to; the page's own entry stays a
// reference and isn't replaced by an array.
TEST(PageTreeTest, ReferenceToAnArrayKeepsThePagesReference) {
  bool loaded = false;
  auto doc = LoadPdf(PdfOfObjects({{1, kCatalog},
                                   {2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>"},
                                   {3, "<< /Type /Page /Contents 11 0 R >>"},
                                   {10, "stream:|0 g"},
                                   {11, "[10 0 R]"}}),
                     loaded);
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(doc->PageTree->MakeDrawable());
  EXPECT_NE(PDFCast<TPDFIndRef>(doc->PageTree->CurrentPage->GetValue("Contents")), nullptr);
  // Reads object 11 itself, not through the page: its single item must have become two.
  auto* array = PDFCast<TPDFArray>(doc->FindIndObj(11)->GetObject());
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->Count(), 2);
}

// MakeDrawable adds one object the first time and none later, however often the page is selected
// again.
TEST(PageTreeTest, SelectingAgainAddsNoStreamAndOutOfRangeKeepsTheSelection) {
  bool loaded = false;
  Objects objects = FlatTree();
  // Object 4 is page 2 of the flat tree. Its one stream has no marker, so the first drawing must
  // append one.
  objects[4] = "<< /Type /Page /Contents 10 0 R >>";
  objects[10] = "stream:|0 g";
  auto doc = LoadPdf(PdfOfObjects(objects), loaded);
  ASSERT_TRUE(loaded);
  TPDFPageTree& tree = *doc->PageTree;
  // Taken after loading has selected page 1, so what is added later comes from page 2 alone.
  const size_t objectsBefore = doc->IndObjs.size();
  tree.SelectPage(2);
  EXPECT_EQ(tree.CurrentPageNumber, 2);
  EXPECT_EQ(tree.ContentStreamCount, 1);
  EXPECT_EQ(doc->IndObjs.size(), objectsBefore);
  ASSERT_TRUE(tree.MakeDrawable());
  EXPECT_EQ(doc->IndObjs.size(), objectsBefore + 1);
  // The tree has three pages, so 0, -1 and 4 are refused and page 2 stays selected. The closing 2
  // is a valid selection of a page that already ends in its own stream, so the count stays at 2:
  // the file's stream and the added one.
  for (int n : {0, -1, 4, 2}) {
    tree.SelectPage(n);
    EXPECT_EQ(tree.CurrentPageNumber, 2) << n;
    EXPECT_EQ(PageNumberOf(tree.CurrentPage), 4) << n;
    EXPECT_EQ(tree.ContentStreamCount, 2) << n;
    ASSERT_TRUE(tree.MakeDrawable()) << n;
  }
  EXPECT_EQ(doc->IndObjs.size(), objectsBefore + 1);
}

// The page's only stream carries the marker, so it is the one the painter loads and writes back
// to, and MakeDrawable isn't needed first.
TEST(PageTreeTest, PainterChangesAreWrittenIntoTheLastStreamUnfiltered) {
  bool loaded = false;
  Objects objects = FlatTree();
  objects[3] = "<< /Type /Page /Contents [10 0 R] >>";
  objects[10] = "stream:/LC /rARI /Filter /ASCII85Decode|<+U,m~>";
  auto doc = LoadPdf(PdfOfObjects(objects), loaded);
  ASSERT_TRUE(loaded);
  TPDFPageTree& tree = *doc->PageTree;
  ASSERT_EQ(tree.ContentStreamCount, 1);
  // The painter works on decoded text, although the file holds the data in ASCII85.
  EXPECT_EQ(tree.Painter->GetContent(), "Test \n");
  tree.Painter->AppendContent("0 g");
  tree.Painter->NotifyChanged();
  TPDFStream* last = tree.ContentStreams.back();
  // Appended text goes before the closing newline, not after it.
  EXPECT_EQ(last->GetRawData(), "Test 0 g\n");
  // /Filter has to go when plain text is stored: a reader would otherwise try to decode "Test 0 g"
  // as ASCII85.
  EXPECT_EQ(last->GetDictionary()->GetValue("Filter"), nullptr);
}

TEST(PageTreeTest, PreparePageGivesTheNumbersOfTheLastPageFound) {
  bool loaded = false;
  auto doc = LoadPdf(PdfOfObjects(TwoLevelTree()), loaded);
  ASSERT_TRUE(loaded);
  std::vector<std::pair<int32_t, int32_t>> prepared;
  // Collects into a local vector by reference, so the callback must not be called after this test
  // has ended.
  doc->PageTree->OnPrepare = [&](int32_t number, int32_t generation) {
    prepared.emplace_back(number, generation);
  };
  // The result is dropped on purpose: PreparePage works from what the search remembers. SelectPage
  // isn't called, so the numbers must be those of page 4, object 8, and not of object 5, which is
  // page 1.
  doc->PageTree->FindPage(4);
  doc->PageTree->PreparePage();
  // The two calls together must reach the callback exactly once.
  ASSERT_EQ(prepared.size(), 1u);
  EXPECT_EQ(prepared[0], std::make_pair(8, 0));
}

TEST(PageTreeTest, GetPageResourcesLooksAtThePageThenItsParent) {
  struct Case {
    const char* what;
    std::string pageEntries;   // of page 8, first kid of node 4
    std::string node4Entries;  // of its parent
    std::string rootEntries;   // of the root, above the parent
    std::string expected;      // the resources dictionary written out
    bool storedInPage;         // the page's /Resources is that dictionary afterwards
  };
  // The expected text has one entry to a line, and an empty dictionary is "<<\n>>\n". Each row
  // uses another key, so the text alone tells which /Resources was taken.
  const std::vector<Case> cases = {
      {"own dictionary", "/Resources << /A 1 >>", "/Resources << /B 2 >>", "", "<<\n/A 1\n>>\n",
       true},
      {"own reference", "/Resources 20 0 R", "", "", "<<\n/R 3\n>>\n", true},
      {"from the parent", "", "/Resources << /B 2 >>", "", "<<\n/B 2\n>>\n", false},
      {"parent's reference", "", "/Resources 20 0 R", "", "<<\n/R 3\n>>\n", false},
      {"none: a new one in the page", "", "", "", "<<\n>>\n", true},
      {"the root above the parent is not asked", "", "", "/Resources << /C 3 >>", "<<\n>>\n", true},
      {"not a dictionary: replaced", "/Resources 5", "", "", "<<\n>>\n", true},
      {"reference to a number: replaced", "/Resources 21 0 R", "", "", "<<\n>>\n", true},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    Objects objects = TwoLevelTree();
    objects[2] = "<< /Type /Pages /Count 5 /Kids [3 0 R 4 0 R] " + c.rootEntries + " >>";
    objects[4] = "<< /Type /Pages /Count 2 /Kids [8 0 R 9 0 R] " + c.node4Entries + " >>";
    // The page is written without /Parent, so its parent has to be known from the way down through
    // /Kids.
    objects[8] = "<< /Type /Page " + c.pageEntries + " >>";
    objects[20] = "<< /R 3 >>";
    objects[21] = "4";
    bool loaded = false;
    auto doc = LoadPdf(PdfOfObjects(objects), loaded);
    ASSERT_TRUE(loaded) << "row " << i;
    TPDFPageTree& tree = *doc->PageTree;
    // Page 4 is the first kid of node 4, since node 3 takes pages 1 to 3.
    tree.SelectPage(4);
    TPDFDictionary* resources = tree.GetPageResources();
    ASSERT_NE(resources, nullptr) << "row " << i;
    EXPECT_EQ(resources->Serialize(), c.expected) << "row " << i << ": " << c.what;
    // Compares addresses, not text. The lookup follows a reference, so a dictionary in object 20
    // counts as the page's own; one taken from the parent must not be entered in the page.
    EXPECT_EQ(tree.CurrentPage->GetValue("Resources", true) == resources, c.storedInPage)
        << "row " << i << ": " << c.what;
  }
}

TEST(PageTreeTest, AddFontToPageListsTheFontOnce) {
  struct Case {
    const char* what;
    std::string resources;  // the page's /Resources entry
    std::string listed;     // an entry under the font's name before, empty for none
    bool replaced;          // the entry points to the font afterwards
  };
  const std::vector<Case> cases = {
      {"no resources", "", "", true},
      {"no /Font", "/Resources << >>", "", true},
      {"/Font not a dictionary", "/Resources << /Font 3 >>", "", true},
      {"/Font a reference", "/Resources << /Font 20 0 R >>", "", true},
      {"listed with another reference", "/Resources << /Font << >> >>", "30 0 R", true},
      {"listed as something else: left alone", "/Resources << /Font << >> >>", "/Other", false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    Objects objects = FlatTree();
    objects[3] = "<< /Type /Page " + c.resources + " >>";
    objects[20] = "<< >>";
    bool loaded = false;
    auto doc = LoadPdf(PdfOfObjects(objects), loaded);
    ASSERT_TRUE(loaded) << "row " << i;
    // Comes before the listed entry is set, because the name to list it under is only known from
    // the font.
    TPDFFont* font = doc->AddStandardFont(4);
    ASSERT_NE(font, nullptr);
    TPDFPageTree& tree = *doc->PageTree;
    // Rows with an entry here must have a /Font dictionary in their resources, as the entry is put
    // straight into it. The text is parsed, so "30 0 R" becomes a reference and "/Other" a name.
    if (!c.listed.empty()) {
      TPDFDictionary* fonts =
          PDFCast<TPDFDictionary>(tree.GetPageResources()->GetValue("Font", true));
      fonts->SetValue(font->ResourceName(), doc->Structure->ParseObject(c.listed));
    }
    TPDFDictionary* fonts = tree.AddFontToPage(*font);
    ASSERT_NE(fonts, nullptr) << "row " << i;
    // A second call must return the same dictionary; the count below then shows that neither call
    // left a second entry.
    EXPECT_EQ(tree.AddFontToPage(*font), fonts) << "row " << i;
    EXPECT_EQ(fonts, tree.GetPageResources()->GetValue("Font", true)) << "row " << i;
    ASSERT_EQ(fonts->Count(), 1) << "row " << i << ": " << c.what;
    // Read without following references, since the test is about which object the entry names. A
    // name such as /Other fails the cast, gives null and so counts as not replaced.
    auto* entry = PDFCast<TPDFIndRef>(fonts->GetValue(font->ResourceName()));
    EXPECT_EQ(
        entry != nullptr && entry->GetObjectNumber() == font->FontReference()->GetObjectNumber(),
        c.replaced)
        << "row " << i << ": " << c.what;
  }
}

TEST(PageTreeTest, WithoutASelectedPageResourcesAndFontsTouchNothing) {
  bool loaded = false;
  // The /Count promises a page but /Kids is empty, so the file loads with no page selected.
  auto doc = LoadPdf(PdfOfObjects(With(FlatTree(), {{2, "<< /Type /Pages /Count 1 /Kids [] >>"}})),
                     loaded);
  ASSERT_TRUE(loaded);
  TPDFFont* font = doc->AddStandardFont(0);
  ASSERT_NE(font, nullptr);
  TPDFPageTree& tree = *doc->PageTree;
  ASSERT_EQ(tree.CurrentPage, nullptr);
  // Taken after the font is added, so that objects made for the font don't count as changes by the
  // calls below.
  const size_t storeBefore = doc->Structure->ObjectCount();
  EXPECT_EQ(tree.GetPageResources(), nullptr);
  EXPECT_EQ(tree.AddFontToPage(*font), nullptr);
  EXPECT_EQ(doc->Structure->ObjectCount(), storeBefore);

  // With null as its first argument the tree must still answer every call made here: no pages,
  // number 0, null results. Its painter exists too and has the default precision.
  TPDFPageTree empty(nullptr, &doc->PageList);
  EXPECT_EQ(empty.GetPageCount(), 0);
  EXPECT_EQ(empty.CurrentPageNumber, 0);
  empty.SelectPage(1);
  EXPECT_EQ(empty.CurrentPage, nullptr);
  EXPECT_EQ(empty.GetPageResources(), nullptr);
  EXPECT_EQ(empty.AddFontToPage(*font), nullptr);
  EXPECT_EQ(empty.Painter->NumberPrecision(), TPDFPainter::kDefaultNumberPrecision);
}

}  // namespace
}  // namespace ostrinel
