#pragma once

#include <string>
#include <string_view>

namespace ostrinel {

// The text without carriage returns, line feeds and tabs, where removing one keeps the
// markup's meaning: in character data and attribute values each is removed; inside a
// tag, a comment or a processing instruction, where such a character may be all that
// separates two attributes, a run of them becomes one blank unless a blank is next to
// it. Every other byte is kept as it is.
std::string RemoveLineBreaks(std::string_view text);

// An XMP packet as the summary and the full view take it: in UTF-8 (see
// XmpPacketToUtf8), line breaks removed as above, and without leading or trailing
// characters of code 32 or less.
std::string CleanXmpText(std::string_view packet);

}  // namespace ostrinel
