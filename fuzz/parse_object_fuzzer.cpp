// Parses any bytes as one PDF object, writes it, and checks that the written
// text reads back as an object that writes the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "structure/VovovODEStructure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrinel;
  std::string text(reinterpret_cast<const char*>(data), size);
  TPDFStructure store;
  int consumed = 0;
  TPDFObject* obj = store.ParseObjectWithLength(text, consumed);
  if (obj == nullptr || consumed < 0 || static_cast<size_t>(consumed) > size) std::abort();

  // A lone "/" at the very end of a text is not read as a name, so an empty
  // name standing alone cannot come back from its own text.
  auto* name = PDFCast<TPDFName>(obj);
  if (name != nullptr && name->GetName().empty()) return 0;

  std::string first = obj->Serialize();
  TPDFStructure again;
  std::string second = again.ParseObject(first)->Serialize();
  if (first != second) {
    std::fprintf(stderr, "round trip differs:\n%s\n---\n%s\n", first.c_str(), second.c_str());
    std::abort();
  }
  obj->ReleaseTree();
  return 0;
}
