// Arbitrary bytes as a damaged PDF file: the object header scan, the search
// near an offset, and the document's rebuild of its object list from them.
// Nothing may crash; every header found must be found again where the scan
// says it stands, and the rebuilt index must stay sorted.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "document/VovovODEObjectHeaderScan.h"
#include "structure/VovovODEStructure.h"

namespace {

// Parsing every object of a large input would only slow the search down.
constexpr size_t kMaxObjectsParsed = 2000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrinel;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TPDFObjectHeaderScan scan = ScanObjectHeaders(bytes, kMaxObjectNumber);
  for (const TPDFFoundObject& found : scan.Objects) {
    const auto at = static_cast<size_t>(found.Offset);
    if (at >= size || !ObjectHeaderAt(bytes, at, found.ObjectNumber, found.Generation)) {
      std::abort();
    }
    if (FindObjectHeaderNear(bytes, at, found.ObjectNumber, found.Generation, 8) != found.Offset) {
      std::abort();
    }
  }
  TPDFDocument doc;
  doc.FileData = std::string(bytes);
  if (doc.RebuildXRef() == scan.Objects.empty()) std::abort();
  for (TPDFIndObj* obj : doc.IndObjs) {
    if (doc.FindIndObj(obj->ObjectNumber) == nullptr) std::abort();
  }
  for (size_t i = 0; i < doc.IndObjs.size() && i < kMaxObjectsParsed; ++i) {
    TPDFObject* parsed = doc.IndObjs[i]->GetObject();
    if (parsed != nullptr) parsed->Serialize();
  }
  return 0;
}
