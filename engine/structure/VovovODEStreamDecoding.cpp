#include "structure/VovovODEStructure.h"

// The filter chain (/Filter with /DecodeParms) is applied by the stream
// decoders of engine/filters, which provide this body when they are linked
// into the engine; on its own the object model hands back the raw bytes.
std::string TPDFStream::GetDecodedData() {
  return rawData_;
}
