// Arbitrary bytes as a file to load: header, cross-reference data, catalog,
// page tree and the selection of pages, their resources and fonts. Nothing
// may crash or hang; a failed load leaves an empty document, and a selected
// page is always one within the page count.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/VovovODEFont.h"
#include "document/VovovODEDocument.h"
#include "document/VovovODEPageTree.h"
#include "support/VovovODEStream.h"

namespace {

// Selecting every page of a large tree would only slow the search down.
constexpr int32_t kMaxPagesSelected = 50;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrinel;
  TPDFDocument doc;
  TVovovODEMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
  if (!doc.LoadFromStream(stream)) {
    if (!doc.FileData.empty() || !doc.IndObjs.empty()) std::abort();
    return 0;
  }
  TPDFPageTree& tree = *doc.PageTree;
  TPDFFont* font = doc.AddStandardFont(4);
  const int32_t count = std::min(tree.GetPageCount(), kMaxPagesSelected);
  for (int32_t n = count + 1; n >= 0; --n) {
    tree.PreparePage();
    tree.SelectPage(n);
    if (tree.CurrentPageNumber < 0 || tree.CurrentPageNumber > tree.GetPageCount()) std::abort();
    tree.GetPageResources();
    if (font != nullptr) tree.AddFontToPage(*font);
    tree.WriteBackContent();
  }
  return 0;
}
