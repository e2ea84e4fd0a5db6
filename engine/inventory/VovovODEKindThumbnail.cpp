// thumbnail: /Thumb, a small picture of a page that editors store beside
// it; it can show what the page held before it was changed.
#include <string_view>

#include "document/VovovODEDocument.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "thumbnail";
constexpr std::string_view kThumbKey[] = {"Thumb"};

// "40 x 52 pixels", or what stands there in place of an image.
std::string ThumbnailDetail(TPDFDictionary* page) {
  auto* image = PDFCast<TPDFStream>(page->GetValue("Thumb", true));
  if (image == nullptr) return "no image";
  TPDFDictionary* dict = image->GetDictionary();
  return std::to_string(dict->GetIntegerEntry("Width", 0)) + " x " +
         std::to_string(dict->GetIntegerEntry("Height", 0)) + " pixels";
}

void FindThumbnail(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  VisitPages(document, kThumbKey, [&findings](TPDFDictionary* page, int number) {
    if (page->IndexOfKey("Thumb") < 0) return;
    findings.push_back({kKind, "page " + std::to_string(number), ThumbnailDetail(page)});
  });
}

bool RemoveThumbnail(TPDFDocument& document) {
  if (!document.CanChangeObjects()) return false;
  VisitPages(document, kThumbKey, [](TPDFDictionary* page, int) {
    while (page->IndexOfKey("Thumb") >= 0) page->RemoveKey("Thumb");
  });
  return true;
}

}  // namespace

TPDFMetadataKind ThumbnailKind() {
  return {kKind, FindThumbnail, RemoveThumbnail};
}

}  // namespace ostrinel
