/*
 * Recovers object headers by finding each "obj" and reading backwards over blanks, generation,
 * blanks and number. HeaderBefore does that reading for both whole-data searches, for the check of
 * one position and for the search around one, so they all accept the same headers. The searches
 * compare bytes without parsing, so a match inside a string, comment or stream data is reported
 * too. The keyword and name searches use the same byte classes to tell where a token ends.
 */
#include "document/VovovODEObjectHeaderScan.h"

#include <algorithm>

namespace ostrinel {
namespace {

// A header's parts are short: longer runs of digits or blanks are no header,
// and these bounds keep the look back from each "obj" constant.
constexpr size_t kMaxNumberDigits = 10;
constexpr size_t kMaxGenerationDigits = 5;
constexpr size_t kMaxHeaderBlanks = 16;
// Five digits reach 99999, so the digit limit alone does not keep a generation in range; the value
// is compared as well.
constexpr int64_t kMaxGeneration = 65535;

constexpr std::string_view kObj = "obj";

bool IsWhite(char c) {
  return c == '\0' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool IsDelimiter(char c) {
  return std::string_view("()<>[]{}/%").find(c) != std::string_view::npos;
}

// Whatever is neither white space nor a delimiter counts, digits and bytes above 127 included.
bool IsRegular(char c) {
  return !IsWhite(c) && !IsDelimiter(c);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Steps back from end (exclusive) over at most limit bytes for which test
// holds; the count taken.
template <class Test>
size_t BackOver(std::string_view data, size_t end, size_t limit, Test test) {
  size_t count = 0;
  while (count < limit && end - count > 0 && test(data[end - count - 1])) ++count;
  return count;
}

// Expects digits only. The callers pass at most ten, so the largest value, 9999999999, fits an
// int64.
int64_t DigitsValue(std::string_view digits) {
  int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// The header whose "obj" starts at k, or false.
bool HeaderBefore(std::string_view data, size_t k, TPDFFoundObject* found) {
  if (k + kObj.size() < data.size() && IsRegular(data[k + kObj.size()])) return false;
  size_t at = k;
  const size_t blanks1 = BackOver(data, at, kMaxHeaderBlanks, IsWhite);
  // This also drops the "obj" inside "endobj", which has a letter before it.
  if (blanks1 == 0) return false;
  at -= blanks1;
  // Asks for one digit more than allowed, so that a longer run is refused rather than cut:
  // "123456" counts 6 and fails, where a limit of 5 would read 23456.
  const size_t generationDigits = BackOver(data, at, kMaxGenerationDigits + 1, IsDigit);
  if (generationDigits == 0 || generationDigits > kMaxGenerationDigits) return false;
  at -= generationDigits;
  const int64_t generation = DigitsValue(data.substr(at, generationDigits));
  const size_t blanks2 = BackOver(data, at, kMaxHeaderBlanks, IsWhite);
  if (blanks2 == 0) return false;
  at -= blanks2;
  const size_t numberDigits = BackOver(data, at, kMaxNumberDigits + 1, IsDigit);
  if (numberDigits == 0 || numberDigits > kMaxNumberDigits) return false;
  at -= numberDigits;
  // Some writers put the next header right after "endobj" (or "endstream").
  const std::string_view before = data.substr(0, at);
  // "x12 0 obj" is refused, while "endobj12 0 obj" gives object 12 at the offset of its "1".
  if (at > 0 && IsRegular(data[at - 1]) && !before.ends_with("endobj") &&
      !before.ends_with("endstream")) {
    return false;
  }
  const int64_t number = DigitsValue(data.substr(at, numberDigits));
  // Ten digits can exceed an int32, so the range is checked before the casts. found is written
  // only after every test has passed.
  if (generation > kMaxGeneration || number > INT32_MAX) return false;
  found->ObjectNumber = static_cast<int32_t>(number);
  found->Generation = static_cast<int32_t>(generation);
  found->Offset = static_cast<int64_t>(at);
  return true;
}

// Offsets of keyword where it stands as a token of its own.
std::vector<int64_t> KeywordOffsets(std::string_view data, std::string_view keyword) {
  std::vector<int64_t> offsets;
  for (size_t at = data.find(keyword); at != std::string_view::npos;
       at = data.find(keyword, at + 1)) {
    const size_t after = at + keyword.size();
    // The byte before "xref" in "startxref" is regular, so that one is passed over.
    if ((at > 0 && IsRegular(data[at - 1])) || (after < data.size() && IsRegular(data[after]))) {
      continue;
    }
    offsets.push_back(static_cast<int64_t>(at));
  }
  return offsets;
}

}  // namespace

TPDFObjectHeaderScan ScanObjectHeaders(std::string_view data, int32_t maxObjectNumber) {
  TPDFObjectHeaderScan scan;
  TPDFFoundObject found;
  for (size_t k = data.find(kObj); k != std::string_view::npos; k = data.find(kObj, k + 1)) {
    if (HeaderBefore(data, k, &found) && found.ObjectNumber <= maxObjectNumber) {
      // Repeated numbers are all kept, in file order; choosing between them is left to the caller.
      scan.Objects.push_back(found);
    }
  }
  scan.TrailerOffsets = KeywordOffsets(data, "trailer");
  scan.XRefOffsets = KeywordOffsets(data, "xref");
  return scan;
}

bool HoldsObjectHeader(std::string_view data, int32_t maxObjectNumber) {
  TPDFFoundObject found;
  for (size_t k = data.find(kObj); k != std::string_view::npos; k = data.find(kObj, k + 1)) {
    if (HeaderBefore(data, k, &found) && found.ObjectNumber <= maxObjectNumber) return true;
  }
  return false;
}

bool ObjectHeaderAt(std::string_view data, size_t pos, int32_t objectNumber, int32_t generation) {
  size_t at = pos;
  while (at < data.size() && at - pos < kMaxHeaderBlanks && IsWhite(data[at])) ++at;
  // The first digit of the header; the scan's look back from "obj" must end here.
  const size_t start = at;
  auto skip = [&](auto test, size_t limit) {
    const size_t from = at;
    while (at < data.size() && at - from < limit && test(data[at])) ++at;
    return at - from;
  };
  // Each skip moves at, so the order matters. With pos past the end the first skip gives 0, and
  // substr, which would throw there, is not reached.
  if (skip(IsDigit, kMaxNumberDigits) == 0 || skip(IsWhite, kMaxHeaderBlanks) == 0 ||
      skip(IsDigit, kMaxGenerationDigits) == 0 || skip(IsWhite, kMaxHeaderBlanks) == 0 ||
      data.substr(at, kObj.size()) != kObj) {
    return false;
  }
  TPDFFoundObject found;
  // Reading back catches a pos inside a number: in "12 0 obj" with pos 1, start is 1 but the
  // header's Offset is 0.
  return HeaderBefore(data, at, &found) && found.Offset == static_cast<int64_t>(start) &&
         found.ObjectNumber == objectNumber && found.Generation == generation;
}

int64_t FindObjectHeaderNear(std::string_view data, size_t pos, int32_t objectNumber,
                             int32_t generation, size_t slack) {
  const size_t from = pos > slack ? pos - slack : 0;
  // Leaves room for the longest header starting at pos + slack: 10 + 5 + 32 + 3 = 50 bytes.
  const size_t to = std::min(data.size(), pos + slack + kMaxNumberDigits + kMaxGenerationDigits +
                                               2 * kMaxHeaderBlanks + kObj.size());
  if (from >= to) return -1;
  // The window starts at 0, so offsets need no adjusting and a header may begin before from.
  const std::string_view window = data.substr(0, to);
  int64_t best = -1;
  TPDFFoundObject found;
  for (size_t k = window.find(kObj, from); k != std::string_view::npos;
       k = window.find(kObj, k + 1)) {
    if (!HeaderBefore(window, k, &found) || found.ObjectNumber != objectNumber ||
        found.Generation != generation) {
      continue;
    }
    const auto distance = [pos](int64_t at) {
      return at > static_cast<int64_t>(pos) ? at - static_cast<int64_t>(pos)
                                            : static_cast<int64_t>(pos) - at;
    };
    // On a tie the earlier header stays: with pos 100, one at 95 wins over one at 105.
    if (distance(found.Offset) <= static_cast<int64_t>(slack) &&
        (best < 0 || distance(found.Offset) < distance(best))) {
      best = found.Offset;
    }
  }
  return best;
}

bool HasNameToken(std::string_view text, std::string_view name) {
  for (size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
    const size_t after = at + name.size();
    // The bytes are compared as written, so a name spelled with "#" escapes is not matched. A
    // longer name such as "/Kids2" does not count as "Kids".
    if (at > 0 && text[at - 1] == '/' && (after >= text.size() || !IsRegular(text[after]))) {
      return true;
    }
  }
  return false;
}

}  // namespace ostrinel
