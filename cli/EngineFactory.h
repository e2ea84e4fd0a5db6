#pragma once

#include <memory>

#include "MetadataEngine.h"

namespace ostrinel {

// The PDF engine the `ostrinel` program works with.
std::unique_ptr<MetadataEngine> MakeEngine();

}  // namespace ostrinel
