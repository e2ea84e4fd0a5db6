#pragma once

// Conversions between the engine's byte-string text, wide (UTF-16) text and
// PDF text strings.
#include "VovovODEPDFDocEncoding.h"
#include "VovovODEPDFText.h"
#include "VovovODEUnicode.h"

namespace ostrinel {}  // namespace ostrinel
