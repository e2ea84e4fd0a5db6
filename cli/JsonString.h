#pragma once

#include <string>
#include <string_view>

namespace ostrinel {

// bytes as a JSON string literal, quotes included. Text that is valid UTF-8 is kept as
// it is; any other text is read as ISO-8859-1, as the summary reads such packets, so
// every byte gives a character and the result is always valid UTF-8. Quotation marks,
// backslashes and control characters are escaped: the C0 controls, DEL and the C1
// controls (U+0080-U+009F), so no byte of the output steers a terminal.
std::string JsonString(std::string_view bytes);

}  // namespace ostrinel
