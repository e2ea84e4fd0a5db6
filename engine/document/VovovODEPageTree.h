// Page access by page number over a document's /Pages tree: the page count,
// page search with the help of /Count, a cache of pages found, and the
// selected page with its content streams and painter.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ostrinel {

class TPDFArray;
class TPDFDictionary;
class TPDFFont;
class TPDFIndRef;
class TPDFObject;
class TPDFPainter;
class TPDFStream;
class TPDFStructure;

// Every content stream the tree makes carries /LC with this name; a page
// whose last content stream carries it already has a stream of the engine's
// own at its end.
inline constexpr char kOwnContentMarkerKey[] = "LC";
inline constexpr char kOwnContentMarker[] = "rARI";

// An own content stream holding more data than this is left alone and a new
// one is appended, so the stream that drawing rewrites stays small.
inline constexpr int64_t kMaxOwnContentBytes = 500000;

// /Pages nodes nested deeper than this end a page search without a page;
// real trees are a few levels deep, and a hostile one must not make the
// search walk a chain of millions of nodes.
inline constexpr int kMaxPageTreeDepth = 1024;

class TPDFPageTree {
 public:
  // Called with the numbers of the reference through which a page was found.
  using PrepareHandler = std::function<void(int32_t objectNumber, int32_t generation)>;

  // pagesRoot may be nil (a tree over no dictionary: no pages, nothing
  // selected); otherwise its store becomes the tree's store and page 1 is
  // selected at once. pageList belongs to the document, outlives the tree and
  // is not used.
  TPDFPageTree(TPDFDictionary* pagesRoot, std::vector<TPDFDictionary*>* pageList);
  virtual ~TPDFPageTree();
  TPDFPageTree(const TPDFPageTree&) = delete;
  TPDFPageTree& operator=(const TPDFPageTree&) = delete;

  // The root's /Count (a reference resolved); 0 without a root, when /Count
  // is not a number, or when it is negative. Forgets cached pages above it.
  int32_t GetPageCount();
  // Page n (1-based), or nil. A flat tree (as many /Kids as pages) is
  // indexed directly; otherwise the tree is searched depth first, passing
  // over whole /Pages nodes by their /Count. The /Count entries are trusted,
  // so a wrong one leads to the wrong page or none. A /Pages node reached a
  // second time, or one nested deeper than kMaxPageTreeDepth, ends the search
  // with nil. Records the numbers of the reference last followed (for
  // PreparePage) and the /Pages node the page was found in; caches the page.
  TPDFDictionary* FindPage(int32_t n);
  // Makes page n the current page; a number out of range keeps the current
  // number. When there is no such page CurrentPage becomes nil and nothing
  // else changes. Otherwise ContentStreams lists the streams of the page's
  // /Contents as they are, and the painter is reset and loaded with the
  // decoded text of the last of them when that is one of the engine's own of
  // at most kMaxOwnContentBytes, else left empty. The page itself does not
  // change: a selection that draws nothing leaves no trace in the file.
  void SelectPage(int32_t n);
  // Readies the current page for drawing, as the first write-back does: its
  // /Contents becomes an array of content-stream references whose last
  // stream is one of the engine's own (one is appended when needed; items
  // that are no streams are replaced by references to new empty streams),
  // and ContentStreams lists them. False when no page is selected or its
  // /Contents is of a kind that has no streams.
  bool MakeDrawable();
  // OnPrepare with the numbers recorded by the last search, when installed.
  void PreparePage();
  // The current page's resource dictionary: its own /Resources, else that of
  // the /Pages node the page lies in, else a new empty dictionary stored in
  // the page (also in place of a value that is not a dictionary). Nil, with
  // nothing changed, when no page is selected.
  TPDFDictionary* GetPageResources();
  // Lists font in the current page's /Font resources under its resource
  // name, pointing to its font dictionary; an entry that already points
  // there stays. Gives the /Font dictionary; nil, with nothing changed, when
  // no page is selected or the font has no reference.
  TPDFDictionary* AddFontToPage(const TPDFFont& font);
  // The painter's change handler: readies the page (MakeDrawable) and stores
  // the painter's content, unfiltered, in its last content stream.
  void WriteBackContent();

  // The root /Pages dictionary, or nil; owned by the document's store.
  TPDFDictionary* PagesRoot = nullptr;
  // 1-based number of the selected page; 0 before any selection.
  int32_t CurrentPageNumber = 0;
  // The selected page, owned by the store; nil when the last selection found
  // no page.
  TPDFDictionary* CurrentPage = nullptr;
  // The selected page's content streams in /Contents order; owned by the store.
  std::vector<TPDFStream*> ContentStreams;
  int32_t ContentStreamCount = 0;
  std::unique_ptr<TPDFPainter> Painter;
  PrepareHandler OnPrepare;
  // Pages found so far, by page number; owned by the store.
  std::unordered_map<int32_t, TPDFDictionary*> PageCache;
  // Handed in by the document; not used.
  std::vector<TPDFDictionary*>* PageList;

 private:
  TPDFDictionary* FindInFlatKids(int32_t n, TPDFArray* kids);
  TPDFDictionary* SearchKids(int32_t n, TPDFArray* kids);
  // /Contents as an array, made or completed as SelectPage describes; nil
  // when /Contents is of a kind that has no streams.
  TPDFArray* ContentsArray(TPDFDictionary* page);
  TPDFStream* MakeContentStream(bool marked, TPDFIndRef*& reference);
  void EnsureOwnLastStream(TPDFArray* contents);
  void CollectContentStreams(TPDFArray* contents);
  void ListContentStreams(TPDFDictionary* page);
  void LoadPainter();

  // Owner of the root, or nil for a tree over no dictionary.
  TPDFStructure* store_ = nullptr;
  // The numbers of the reference last followed by a search.
  int32_t foundObjectNumber_ = 0;
  int32_t foundGeneration_ = 0;
  // The /Pages node in which the last search found its page.
  TPDFDictionary* foundParent_ = nullptr;
  // The page count when cached pages were last trimmed to it.
  int32_t cachedCount_ = 0;
  // The current page's last content stream is the engine's own, the one a
  // write-back stores into (MakeDrawable ran since the selection).
  bool drawable_ = false;
};

}  // namespace ostrinel
