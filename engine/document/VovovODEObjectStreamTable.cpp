#include "document/VovovODEObjectStreamTable.h"

#include <algorithm>
#include <string>

#include "structure/VovovODEStreamPieces.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

// Digit runs up to this long are read directly; longer ones go to the
// parser, which reads them through a double.
constexpr size_t kDirectDigits = 9;

bool IsParserWhite(char c) {
  return c == '\0' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// The items of text when it holds only white space and short runs of
// digits; false for anything else.
bool ReadPlainTable(std::string_view text, std::vector<int64_t>& items) {
  size_t i = 0;
  while (i < text.size()) {
    if (IsParserWhite(text[i])) {
      ++i;
      continue;
    }
    int64_t value = 0;
    const size_t start = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      value = value * 10 + (text[i] - '0');
      if (i - start >= kDirectDigits) return false;
    }
    if (i == start || (i < text.size() && !IsParserWhite(text[i]))) return false;
    items.push_back(value);
  }
  return true;
}

}  // namespace

std::vector<int64_t> ReadOffsetTable(std::string_view text) {
  std::vector<int64_t> items;
  if (ReadPlainTable(text, items)) return items;
  items.clear();
  TPDFStructure store;
  auto* array = PDFCast<TPDFArray>(store.ParseObject("[ " + std::string(text) + " ]"));
  if (array == nullptr) return items;
  items.reserve(static_cast<size_t>(array->Count()));
  for (int i = 0; i < array->Count(); ++i) {
    auto* number = PDFCast<TPDFNumeric>(array->GetItem(i));
    items.push_back(number == nullptr ? kNotATableNumber
                                      : std::clamp<int64_t>(number->GetInteger(), INT32_MIN,
                                                            INT32_MAX));
  }
  return items;
}

std::vector<int64_t> ReadStreamOffsetTable(TPDFStream& stream, int64_t first, size_t limit) {
  if (first <= 0) return {};
  std::string head;
  const auto wanted = static_cast<uint64_t>(first);
  const auto keep = [&head, wanted](std::string_view piece) {
    if (head.size() < wanted) head.append(piece.substr(0, wanted - head.size()));
    return true;
  };
  if (DecodeStreamInPieces(stream, limit, keep) != TPiecesEnd::kWhole) return {};
  return ReadOffsetTable(head);
}

}  // namespace ostrinel
