// The blank one-page document the engine starts with.
#include "document/VovovODEDocument.h"
#include "document/VovovODEPageTree.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

// US Letter in points.
constexpr int32_t kPageWidth = 612;
constexpr int32_t kPageHeight = 792;

TPDFArray* ProcedureSets(TPDFStructure& store) {
  return store.MakeArrayOf({store.MakeName("PDF"), store.MakeName("Text"), store.MakeName("ImageB"),
                            store.MakeName("ImageC"), store.MakeName("ImageI")});
}

}  // namespace

// Object numbers follow the order of registration: pages 1, page 2, catalog
// 3, information 4; readying page 1 for drawing adds the content stream as
// 5 (the blank document is made to be drawn into, a loaded one is not). Each
// reference is its own object, so that no two containers share one.
bool TPDFDocument::NewDocument() {
  Clear();
  Version = "1.4";
  TPDFStructure& store = *Structure;
  TPDFDictionary* info = store.MakeDictionary();
  TPDFDictionary* catalog = store.MakeDictionary();
  TPDFDictionary* pages = store.MakeDictionary();
  TPDFDictionary* page = store.MakeDictionary();
  TPDFDictionary* resources = store.MakeDictionary();
  TPDFIndRef* pagesRef = AddIndirect(pages);
  const int32_t pagesNumber = pagesRef->GetObjectNumber();

  page->SetValue("Type", store.MakeName("Page"));
  page->SetValue("Parent", pagesRef);
  page->SetValue("MediaBox", store.MakeNumberArray({0, 0, kPageWidth, kPageHeight}));
  page->SetValue("CropBox", store.MakeNumberArray({0, 0, kPageWidth, kPageHeight}));
  page->SetValue("Resources", resources);
  resources->SetValue("ProcSet", ProcedureSets(store));

  pages->SetValue("Type", store.MakeName("Pages"));
  pages->SetValue("Count", store.MakeNumeric(1));
  pages->SetValue("Kids", store.MakeArrayOf({AddIndirect(page)}));

  catalog->SetValue("Type", store.MakeName("Catalog"));
  catalog->SetValue("Pages", store.MakeIndRef(pagesNumber, 0));
  Trailer->SetValue("Root", AddIndirect(catalog));
  Trailer->SetValue("Info", AddIndirect(info));
  // The trailer has no /ID after Clear: this makes the new one, the digest of
  // the current date and time.
  GetDocumentID();

  PageTree = std::make_unique<TPDFPageTree>(pages, &PageList);
  PageTree->OnPrepare = [this](int32_t objectNumber, int32_t generation) {
    PrepareIndObj(objectNumber, generation);
  };
  PageTree->MakeDrawable();
  return true;
}

}  // namespace ostrinel
