#pragma once

#include <memory>

#include "MetadataEngine.h"

namespace ostrinel {

// The PDF engine the command line and the window work with.
std::unique_ptr<MetadataEngine> MakeEngine();

}  // namespace ostrinel
