// The standard fonts a document adds for drawing on its pages.
#include "content/VovovODEFont.h"
#include "document/VovovODEDocument.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {

TPDFFont* TPDFDocument::AddStandardFont(int index) {
  return AddStandardFontTo(*Structure, Fonts, FontCounter, index);
}

}  // namespace ostrinel
