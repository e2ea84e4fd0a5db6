// Page access by page number over a document's /Pages tree. For now only the
// part the document record needs: a tree over a root dictionary (or none)
// with the document's preparation hook.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class TPDFDictionary;

class TPDFPageTree {
 public:
  // Called with the numbers of the reference through which a page was found.
  using PrepareHandler = std::function<void(int32_t objectNumber, int32_t generation)>;

  // pagesRoot may be nil (a tree over no dictionary). pageList belongs to the
  // document and outlives the tree.
  TPDFPageTree(TPDFDictionary* pagesRoot, std::vector<TPDFDictionary*>* pageList)
      : PagesRoot(pagesRoot), PageList(pageList) {}
  virtual ~TPDFPageTree() = default;
  TPDFPageTree(const TPDFPageTree&) = delete;
  TPDFPageTree& operator=(const TPDFPageTree&) = delete;

  TPDFDictionary* PagesRoot;
  std::vector<TPDFDictionary*>* PageList;
  PrepareHandler OnPrepare;
};
