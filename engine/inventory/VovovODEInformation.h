// The document information dictionary as people read it.
#pragma once

#include <string>
#include <vector>

namespace ostrinel {

class TPDFDocument;

// One entry of the information dictionary.
struct TPDFInformationEntry {
  // The key without its slash, as UTF-8 (invalid bytes as U+FFFD).
  std::string Key;
  // A text string decoded to UTF-8 (TextStringToUtf8); any other value as its
  // PDF text, shortened to kMaxShownValueBytes.
  std::string Value;
  // The value is a string (a date among them), not PDF text of another kind.
  bool IsText = false;
};

// Longer PDF text of a non-string value is cut here: an information entry
// may name a large array or stream, and the inventory is for people to read.
inline constexpr std::size_t kMaxShownValueBytes = 200;

// Every entry of the trailer's /Info dictionary (the newest trailer's, the
// one the document loaded), in the dictionary's order; empty when /Info names
// no dictionary. Values held by reference are resolved and decrypted. The
// document is not changed otherwise; it must be one whose objects can be read.
std::vector<TPDFInformationEntry> ReadInformation(TPDFDocument& document);

}  // namespace ostrinel
