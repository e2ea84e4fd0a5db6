// thumbnail: /Thumb, a small picture of a page that editors store beside
// it; it can show what the page held before it was changed.
#include "document/VovovODEDocument.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "thumbnail";

// "40 x 52 pixels", or what stands there in place of an image.
std::string ThumbnailDetail(TPDFDictionary* page) {
  auto* image = PDFCast<TPDFStream>(page->GetValue("Thumb", true));
  if (image == nullptr) return "no image";
  TPDFDictionary* dict = image->GetDictionary();
  return std::to_string(dict->GetIntegerEntry("Width", 0)) + " x " +
         std::to_string(dict->GetIntegerEntry("Height", 0)) + " pixels";
}

void FindThumbnail(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  std::vector<TPDFDictionary*> pages = ListPages(document);
  for (size_t i = 0; i < pages.size(); ++i) {
    if (pages[i]->IndexOfKey("Thumb") < 0) continue;
    findings.push_back({kKind, "page " + std::to_string(i + 1), ThumbnailDetail(pages[i])});
  }
}

bool RemoveThumbnail(TPDFDocument& document) {
  if (!document.CanChangeObjects()) return false;
  for (TPDFDictionary* page : ListPages(document)) {
    while (page->IndexOfKey("Thumb") >= 0) page->RemoveKey("Thumb");
  }
  return true;
}

}  // namespace

TPDFMetadataKind ThumbnailKind() {
  return {kKind, FindThumbnail, RemoveThumbnail};
}

}  // namespace ostrinel
