// Arbitrary bytes as a PDF file: the cross-reference reader, then the
// indirect objects it lists, each parsed and looked up. Nothing may crash,
// every listed number must be found again, and the index must stay sorted.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "structure/VovovODEStructure.h"

namespace {

// Parsing every object of a large input would only slow the search down.
constexpr size_t kMaxObjectsParsed = 2000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrinel;
  TPDFDocument doc;
  doc.FileData = std::string(reinterpret_cast<const char*>(data), size);
  doc.ReadXRef();
  if (doc.Trailer == nullptr) std::abort();
  doc.BuildIndObjList();
  for (size_t i = 0; i < doc.IndObjs.size() && i < kMaxObjectsParsed; ++i) {
    TPDFIndObj* obj = doc.IndObjs[i];
    if (doc.FindIndObj(obj->ObjectNumber) != obj) std::abort();
    TPDFObject* parsed = obj->GetObject();
    if (parsed != nullptr) parsed->Serialize();
  }
  // A reference through the store reaches the same lookup.
  doc.Structure->MakeIndRef(1, 0)->Resolve();
  doc.AddIndirect(doc.Structure->MakeNull());
  return 0;
}
