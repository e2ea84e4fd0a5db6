#pragma once

#include <string>
#include <string_view>

namespace ostrinel {

// Text from outside the program (a file name, a document information key or value, an
// XMP value, a finding's detail, a message that quotes one of them) as it may be
// written to a terminal. A file decides such text, so it must neither steer the
// terminal (clear it, set the clipboard or the window title, move the cursor) nor
// break the lines the program lays out. Every control is written as a visible escape:
//   - C0 controls (U+0000-U+001F) and DEL as \xNN, two lowercase hex digits: "\x1b";
//   - C1 controls (U+0080-U+009F, the UTF-8 bytes C2 80..C2 9F) as \u00NN: "\u009b";
//   - each byte that is not part of well-formed UTF-8 as \xNN, two uppercase hex
//     digits: "\xE9", "\x9B" (a file name in ISO-8859-1 shows as "caf\xE9.pdf"), so
//     that a reader tells a byte of the name from a control it held.
// Every other character, the backslash included, is kept as it is. The text's own
// tabs and line ends are escaped too: the program writes its layout around outside
// text, never through it. The output is well-formed UTF-8.
std::string TerminalText(std::string_view text);

// TerminalText for text of many lines that is shown as it is laid out (the XMP
// packet): a line feed, a tab and a carriage return just before a line feed are kept;
// every other control is escaped as by TerminalText, a carriage return on its own too,
// since it would let a line be written over.
std::string TerminalBlock(std::string_view text);

}  // namespace ostrinel
