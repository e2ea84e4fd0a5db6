#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrinel {

// Reads a PDF date, "D:YYYYMMDDHHmmSSOHH'mm'" or any of its shortened forms (every
// field after the year may be left off from the right; the "D:" prefix and the
// apostrophes are optional, as writers differ), and gives it in the summary's layout,
// like ParseXmpDate: a date without a time as "YYYY", "YYYY-MM" or "YYYY-MM-DD"; a time
// with a zone (O is "Z", "+" or "-") converted to local time as "YYYY-MM-DD hh:mm:ss";
// a time without one unconverted. Leading and trailing characters of code 32 or less
// are ignored. Nothing when value is no such date or names one that does not exist.
std::optional<std::string> ParsePdfDate(std::string_view value);

}  // namespace ostrinel
