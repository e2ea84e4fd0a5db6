#pragma once

#include <vector>

#include "MetadataEngine.h"
#include "XmpPacketWriter.h"

namespace ostrinel {

// The XMP properties by which a PDF/A file's packet agrees with its information
// dictionary, which PDF/A requires of every entry that has an XMP equivalent: Title as
// dc:title, Author as dc:creator, Subject as dc:description, Keywords as pdf:Keywords,
// Creator as xmp:CreatorTool, Producer as pdf:Producer, CreationDate as xmp:CreateDate,
// and ModDate as xmp:ModifyDate and as xmp:MetadataDate (the packet changes when the
// file does). information is the dictionary as the file will hold it, text decoded to
// UTF-8; an entry that is no string, a repeated key, and a date that is no PDF date
// give no property.
std::vector<XmpProperty> PdfaAgreement(const std::vector<InformationEntry>& information);

}  // namespace ostrinel
