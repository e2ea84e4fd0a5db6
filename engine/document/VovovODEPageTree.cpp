#include "document/VovovODEPageTree.h"

#include <algorithm>
#include <unordered_set>

#include "content/VovovODEFont.h"
#include "content/VovovODEPainter.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

// item, or the object it refers to when it is a reference (nil when that
// object is missing).
TPDFObject* FollowReference(TPDFObject* item) {
  auto* reference = PDFCast<TPDFIndRef>(item);
  return reference != nullptr ? reference->Resolve() : item;
}

bool IsOwnContentStream(const TPDFStream* stream) {
  auto* marker = PDFCast<TPDFName>(stream->GetDictionary()->GetValue(kOwnContentMarkerKey));
  return marker != nullptr && marker->GetName() == kOwnContentMarker;
}

// An own stream that drawing may go on rewriting (see kMaxOwnContentBytes).
bool IsReusableOwnStream(const TPDFStream* stream) {
  return IsOwnContentStream(stream) &&
         static_cast<int64_t>(stream->RawDataView().size()) <= kMaxOwnContentBytes;
}

// value (a reference resolved) when it is a dictionary; otherwise a new empty
// dictionary, stored in owner under key in place of whatever stood there.
TPDFDictionary* DictionaryOrNew(TPDFDictionary* owner, const std::string& key, TPDFObject* value) {
  if (auto* dict = PDFCast<TPDFDictionary>(FollowReference(value))) return dict;
  TPDFDictionary* made = owner->Store()->MakeDictionary();
  owner->RemoveKey(key);
  owner->SetValue(key, made);
  return made;
}

}  // namespace

TPDFPageTree::TPDFPageTree(TPDFDictionary* pagesRoot, std::vector<TPDFDictionary*>* pageList)
    : PagesRoot(pagesRoot),
      Painter(std::make_unique<TPDFPainter>()),
      PageList(pageList),
      store_(pagesRoot != nullptr ? pagesRoot->Store() : nullptr) {
  Painter->SetOnChange([this] { WriteBackContent(); });
  Painter->TakeNumberPrecision(store_);
  if (PagesRoot != nullptr) SelectPage(1);
}

TPDFPageTree::~TPDFPageTree() = default;

// Only a shrinking count trims the cache, so repeated calls cost nothing.
int32_t TPDFPageTree::GetPageCount() {
  int32_t count = PagesRoot != nullptr ? std::max(PagesRoot->GetIntegerEntry("Count", 0), 0) : 0;
  if (count < cachedCount_) {
    std::erase_if(PageCache, [count](const auto& entry) { return entry.first > count; });
  }
  cachedCount_ = count;
  return count;
}

TPDFDictionary* TPDFPageTree::FindPage(int32_t n) {
  const int32_t count = GetPageCount();
  if (n < 1 || n > count) return nullptr;
  foundParent_ = PagesRoot;
  auto* kids = PDFCast<TPDFArray>(PagesRoot->GetValue("Kids", true));
  if (kids == nullptr) return nullptr;
  TPDFDictionary* page = kids->Count() == count ? FindInFlatKids(n, kids) : nullptr;
  if (page == nullptr) page = SearchKids(n, kids);
  if (page != nullptr) {
    PageCache[n] = page;
  } else {
    PageCache.erase(n);
  }
  return page;
}

TPDFDictionary* TPDFPageTree::FindInFlatKids(int32_t n, TPDFArray* kids) {
  auto* reference = PDFCast<TPDFIndRef>(kids->GetItem(n - 1));
  if (reference == nullptr) return nullptr;
  foundObjectNumber_ = reference->GetObjectNumber();
  foundGeneration_ = reference->GetGeneration();
  auto* page = PDFCast<TPDFDictionary>(reference->Resolve());
  return page != nullptr && page->GetTypeName() == "Page" ? page : nullptr;
}

// Entering a /Pages node abandons the rest of its parent's /Kids (the page
// lies inside it or nowhere), so the search follows one path down the tree
// and needs no recursion; the set of nodes entered ends /Kids cycles.
TPDFDictionary* TPDFPageTree::SearchKids(int32_t n, TPDFArray* kids) {
  std::unordered_set<const TPDFDictionary*> entered{PagesRoot};
  int depth = 0;
  // 64 bits: the sum of hostile /Count values must not overflow.
  int64_t passed = 0;
  for (int i = 0; i < kids->Count();) {
    auto* reference = PDFCast<TPDFIndRef>(kids->GetItem(i++));
    if (reference == nullptr) continue;
    foundObjectNumber_ = reference->GetObjectNumber();
    foundGeneration_ = reference->GetGeneration();
    auto* node = PDFCast<TPDFDictionary>(reference->Resolve());
    if (node == nullptr) continue;
    const std::string type = node->GetTypeName();
    if (type == "Page") {
      if (passed + 1 == n) return node;
      ++passed;
    } else if (type == "Pages") {
      const int64_t sum = passed + node->GetIntegerEntry("Count", 0);
      if (sum < n) {
        passed = sum;
        continue;
      }
      auto* inner = PDFCast<TPDFArray>(node->GetValue("Kids", true));
      if (inner == nullptr) continue;
      if (!entered.insert(node).second || ++depth > kMaxPageTreeDepth) return nullptr;
      foundParent_ = node;
      kids = inner;
      i = 0;
    }
  }
  return nullptr;
}

void TPDFPageTree::SelectPage(int32_t n) {
  if (n < 1 || n > GetPageCount()) n = CurrentPageNumber;
  auto cached = PageCache.find(n);
  CurrentPage = cached != PageCache.end() ? cached->second : FindPage(n);
  if (CurrentPage == nullptr) return;
  CurrentPageNumber = n;
  drawable_ = false;
  ListContentStreams(CurrentPage);
  LoadPainter();
}

// The drawing goes into a stream of the engine's own, made only now: a page
// that nothing draws into keeps its /Contents as it came.
bool TPDFPageTree::MakeDrawable() {
  if (drawable_) return true;
  if (CurrentPage == nullptr) return false;
  TPDFArray* contents = ContentsArray(CurrentPage);
  if (contents == nullptr) return false;
  EnsureOwnLastStream(contents);
  ContentStreams.clear();
  CollectContentStreams(contents);
  ContentStreamCount = static_cast<int32_t>(ContentStreams.size());
  drawable_ = true;
  return true;
}

// Reads /Contents without changing it: a stream, or an array (a reference
// resolved) of which the items that are no streams are passed over.
void TPDFPageTree::ListContentStreams(TPDFDictionary* page) {
  ContentStreams.clear();
  TPDFObject* contents = FollowReference(page->GetValue("Contents"));
  if (auto* stream = PDFCast<TPDFStream>(contents)) ContentStreams.push_back(stream);
  if (auto* array = PDFCast<TPDFArray>(contents)) {
    for (int i = 0; i < array->Count(); ++i) {
      if (auto* item = PDFCast<TPDFStream>(FollowReference(array->GetItem(i)))) {
        ContentStreams.push_back(item);
      }
    }
  }
  ContentStreamCount = static_cast<int32_t>(ContentStreams.size());
}

// A reference to a stream keeps its place in the array; the page's own
// reference to an array of streams stays as it is.
TPDFArray* TPDFPageTree::ContentsArray(TPDFDictionary* page) {
  TPDFObject* contents = page->GetValue("Contents");
  if (contents == nullptr) {
    TPDFIndRef* reference = nullptr;
    MakeContentStream(true, reference);
    TPDFArray* made = store_->MakeArrayOf({reference});
    page->SetValue("Contents", made);
    return made;
  }
  if (auto* reference = PDFCast<TPDFIndRef>(contents)) {
    if (auto* array = PDFCast<TPDFArray>(reference->Resolve())) return array;
    TPDFArray* made = store_->MakeArrayOf({reference});
    page->RemoveKey("Contents");
    page->SetValue("Contents", made);
    return made;
  }
  return PDFCast<TPDFArray>(contents);
}

TPDFStream* TPDFPageTree::MakeContentStream(bool marked, TPDFIndRef*& reference) {
  TPDFStream* stream = store_->MakeStream(std::string());
  if (marked) {
    stream->GetDictionary()->SetValue(kOwnContentMarkerKey, store_->MakeName(kOwnContentMarker));
  }
  int32_t number = 0;
  int32_t generation = 0;
  if (store_->OnNewIndirectObject) store_->OnNewIndirectObject(stream, number, generation, stream);
  reference = store_->MakeIndRef(number, generation);
  return stream;
}

// Drawing rewrites the last stream whole, so it must be one of the engine's
// own: the page's original content stays untouched before it.
void TPDFPageTree::EnsureOwnLastStream(TPDFArray* contents) {
  if (contents->Count() > 0) {
    auto* last = PDFCast<TPDFStream>(FollowReference(contents->GetItem(contents->Count() - 1)));
    if (last != nullptr && IsReusableOwnStream(last)) return;
  }
  TPDFIndRef* reference = nullptr;
  MakeContentStream(true, reference);
  contents->Add(reference);
}

void TPDFPageTree::CollectContentStreams(TPDFArray* contents) {
  for (int i = 0; i < contents->Count(); ++i) {
    auto* stream = PDFCast<TPDFStream>(FollowReference(contents->GetItem(i)));
    if (stream == nullptr) {
      TPDFIndRef* reference = nullptr;
      stream = MakeContentStream(false, reference);
      contents->ReplaceItem(i, reference);
    }
    ContentStreams.push_back(stream);
  }
}

// The reset must not write the empty content back into the page, so the
// change handler is away while it runs. Only a stream that MakeDrawable
// would keep as the last one is loaded: the drawing is written back there.
void TPDFPageTree::LoadPainter() {
  Painter->TakeNumberPrecision(store_);
  Painter->SetOnChange(nullptr);
  Painter->ResetPainter();
  Painter->SetOnChange([this] { WriteBackContent(); });
  if (!ContentStreams.empty() && IsReusableOwnStream(ContentStreams.back())) {
    Painter->LoadContent(ContentStreams.back()->GetDecodedData(kMaxContentStreamBytes));
  }
}

void TPDFPageTree::PreparePage() {
  if (OnPrepare) OnPrepare(foundObjectNumber_, foundGeneration_);
}

// Only the /Pages node the page was found in is consulted, not the ancestors
// above it.
TPDFDictionary* TPDFPageTree::GetPageResources() {
  if (CurrentPage == nullptr) return nullptr;
  TPDFObject* value = CurrentPage->GetValue("Resources");
  if (value == nullptr) {
    FindPage(CurrentPageNumber);
    if (foundParent_ != nullptr) value = foundParent_->GetValue("Resources");
  }
  return DictionaryOrNew(CurrentPage, "Resources", value);
}

// An entry under the font's name that is no reference is left alone: it is
// not the engine's to replace.
TPDFDictionary* TPDFPageTree::AddFontToPage(const TPDFFont& font) {
  TPDFIndRef* reference = font.FontReference();
  if (reference == nullptr || CurrentPage == nullptr) return nullptr;
  TPDFDictionary* resources = GetPageResources();
  TPDFDictionary* fonts = DictionaryOrNew(resources, "Font", resources->GetValue("Font"));
  TPDFObject* listed = fonts->GetValue(font.ResourceName());
  auto* listedReference = PDFCast<TPDFIndRef>(listed);
  if (listed == nullptr) {
    fonts->SetValue(font.ResourceName(), reference);
  } else if (listedReference != nullptr &&
             (listedReference->GetObjectNumber() != reference->GetObjectNumber() ||
              listedReference->GetGeneration() != reference->GetGeneration())) {
    fonts->RemoveKey(font.ResourceName());
    fonts->SetValue(font.ResourceName(), reference);
  }
  return fonts;
}

void TPDFPageTree::WriteBackContent() {
  if (!MakeDrawable() || ContentStreams.empty()) return;
  ContentStreams.back()->SetData(Painter->GetContent());
}

}  // namespace ostrinel
