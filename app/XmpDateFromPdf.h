#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrinel {

// The XMP date that names the same moment as the PDF date value (read as ParsePdfDate
// reads it), to the same precision and in the same zone: "D:20240102030405+01'30'"
// gives "2024-01-02T03:04:05+01:30", "D:20240102030405Z" "2024-01-02T03:04:05Z",
// "D:202401" "2024-01". XMP has no time without minutes: an hour alone gets ":00". A
// time without a zone stays without one. Nothing when value is no PDF date.
std::optional<std::string> XmpDateFromPdf(std::string_view value);

}  // namespace ostrinel
