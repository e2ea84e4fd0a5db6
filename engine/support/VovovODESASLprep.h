// SASLprep (RFC 4013), the string preparation that revisions 5 and 6 of the
// PDF standard security handler apply to passwords: non-ASCII spaces become
// spaces, characters mapped to nothing are dropped, the text is normalised
// to NFKC, and prohibited characters and bidirectional mixes are refused.
// The profile is ICU's (usprep, Unicode 3.2 tables as RFC 3454 fixes them).
#pragma once

#include <string>
#include <string_view>

namespace ostrinel {

// Prepares utf8 as a stored string (unassigned code points refused) into
// *prepared, UTF-8. False, leaving *prepared empty, when utf8 is not valid
// UTF-8, the profile refuses it, or the profile cannot be loaded.
bool SASLprep(std::string_view utf8, std::string* prepared);

}  // namespace ostrinel
