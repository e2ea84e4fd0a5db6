#pragma once

#include <QString>
#include <string>

#include "Inventory.h"

namespace ostrinel {

// A kind of metadata as people read it ("xmp" is "XMP metadata"); a kind this list does
// not know shows as it is named.
QString KindInWords(const std::string& kind);

// The detail of a finding as the window lists it: an entry of the document information
// with its value as the "Document Information" page shows it (a date in local time),
// any other finding's detail as the engine gave it.
QString ShownDetail(const MetadataFinding& finding, const Inventory& inventory);

}  // namespace ostrinel
