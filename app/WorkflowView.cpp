/*
 * Writes the text to the full-view file and requests its display only when the write succeeded.
 */
#include "WorkflowView.h"

#include "FullViewFile.h"

namespace ostrinel {

bool WorkflowView::ShowFullViewText(const std::string& text, std::string* error) {
  std::string path;
  if (!WriteFullViewFile(FullViewFolder(), text, &path, error)) return false;
  ShowFullView(path);
  return true;
}

}  // namespace ostrinel
