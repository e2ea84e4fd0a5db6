/*
 * Turns an XMP packet into trimmed UTF-8 text free of tabs, carriage returns and line feeds.
 * CleanXmpText converts the encoding first, because RemoveLineBreaks compares single bytes with
 * ASCII markup characters. That one pass tracks whether it stands in character data, a tag, a
 * quoted value, a comment or CDATA, and this place decides whether a run of breaks vanishes or
 * leaves a blank.
 */
#include "CleanXmpText.h"

#include "TrimControls.h"
#include "XmpPacketEncoding.h"

namespace ostrinel {
namespace {

enum class Place { kCharacterData, kMarkup, kAttributeValue, kComment, kCData };

bool IsLineBreak(char c) {
  return c == '\r' || c == '\n' || c == '\t';
}

// Where the text starting at `at` (just after a "<") goes on.
Place MarkupAt(std::string_view text, std::size_t at, std::size_t* skip) {
  for (const auto& [opener, place] : {std::pair{std::string_view("!--"), Place::kComment},
                                      std::pair{std::string_view("![CDATA["), Place::kCData}}) {
    if (text.substr(at, opener.size()) == opener) {
      *skip = opener.size();
      return place;
    }
  }
  *skip = 0;
  // Closing tags and processing instructions count as markup too, so a quote inside them opens a
  // value.
  return Place::kMarkup;
}

// The end of the run of line breaks that starts at `at`.
std::size_t EndOfBreaks(std::string_view text, std::size_t at) {
  while (at < text.size() && IsLineBreak(text[at])) ++at;
  return at;
}

}  // namespace

std::string RemoveLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  Place place = Place::kCharacterData;
  char quote = '\0';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool in_markup = place == Place::kMarkup || place == Place::kComment;
    if (IsLineBreak(c)) {
      const std::size_t end = EndOfBreaks(text, i);
      // Inside markup the run may be all that separates two names.
      const bool blank_next = end < text.size() && text[end] == ' ';
      // In a tag, "a\r\n\tb" becomes "a b", while "a\n b" keeps just the blank it already has.
      if (in_markup && !out.empty() && out.back() != ' ' && !blank_next) out.push_back(' ');
      // The run holds at least text[i], so end - 1 is never below i; the loop's ++i then lands on
      // the first byte after it.
      i = end - 1;
      continue;
    }
    out.push_back(c);
    switch (place) {
      case Place::kCharacterData:
        if (c == '<') {
          std::size_t skip = 0;
          place = MarkupAt(text, i + 1, &skip);
          out.append(text.substr(i + 1, skip));
          i += skip;
        }
        break;
      case Place::kMarkup:
        if (c == '"' || c == '\'') {
          quote = c;
          place = Place::kAttributeValue;
        } else if (c == '>') {
          place = Place::kCharacterData;
        }
        break;
      case Place::kAttributeValue:
        // Only the quote that opened the value closes it, so a ">" or the other quote inside does
        // not end the tag.
        if (c == quote) place = Place::kMarkup;
        break;
      case Place::kComment:
        if (out.ends_with("-->")) place = Place::kCharacterData;
        break;
      case Place::kCData:
        if (out.ends_with("]]>")) place = Place::kCharacterData;
        break;
    }
  }
  return out;
}

std::string CleanXmpText(std::string_view packet) {
  return std::string(TrimControls(RemoveLineBreaks(XmpPacketToUtf8(packet))));
}

}  // namespace ostrinel
