#pragma once

// The support library in one include: containers, streams, files, and the
// text, number and date helpers. Text encodings are in VovovODETextEncoding.h.
#include "VovovODEDateFormat.h"
#include "VovovODEDateTime.h"
#include "VovovODEFiles.h"
#include "VovovODEIntegerSet.h"
#include "VovovODENumberFormat.h"
#include "VovovODERandomTag.h"
#include "VovovODEStream.h"
#include "VovovODEStringList.h"
#include "VovovODETextFunctions.h"
#include "VovovODEWideFileStream.h"

namespace ostrinel {}  // namespace ostrinel
