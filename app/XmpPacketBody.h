#pragma once

#include <string_view>

namespace ostrinel {

// The packet without what precedes its root element (declaration, xpacket header,
// comments) and without everything from the first processing instruction after that
// (the xpacket trailer and the padding around it): the part an XML parser takes.
std::string_view PacketBody(std::string_view text);

}  // namespace ostrinel
