/*
 * Creates the EngineAdapter, which the caller then owns as a MetadataEngine.
 */
#include "EngineFactory.h"

#include "EngineAdapter.h"

namespace ostrinel {

std::unique_ptr<MetadataEngine> MakeEngine() {
  return std::make_unique<EngineAdapter>();
}

}  // namespace ostrinel
