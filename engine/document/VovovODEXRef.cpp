#include "document/VovovODEXRef.h"

#include <algorithm>
#include <climits>

#include "structure/VovovODEStructure.h"
#include "support/VovovODEStringList.h"
#include "support/VovovODETextFunctions.h"

namespace ostrinel {
namespace {

// The window around a section offset in which its keyword is looked for.
constexpr int64_t kSectionLeadBytes = 10;
constexpr int64_t kSectionProbeBytes = 40;
// A classic subsection header ("first count") must fit in this many bytes.
constexpr int64_t kSubsectionHeadBytes = 20;
// A classic entry: ten digits of offset, a blank, five digits of generation,
// a blank and the type byte; line ends of one or two bytes follow.
constexpr int64_t kEntryStride = 20;
constexpr size_t kEntryBodyBytes = 18;
// A trailer dictionary must fit in this many bytes after "trailer".
constexpr int64_t kTrailerBytes = 2048;
// A cross-reference stream's dictionary and the start of its data must lie
// within this many bytes after its object header.
constexpr int64_t kStreamHeadBytes = 20480;
// Fields wider than a 64-bit number cannot be read.
constexpr int kMaxFieldWidth = 8;

const std::string kTrailerKeyword = "trailer";
constexpr std::string_view kEofMarker = "%%EOF";
constexpr std::string_view kStartXRefKeyword = "startxref";
// A "startxref" that no "%%EOF" follows has its number within this many
// bytes: line ends, twenty digits and a short comment. What lies further on
// does not belong to it.
constexpr size_t kOpenStartXRefBytes = 64;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A field of a table entry: digits only, as nearly every table writes it,
// read in place; anything else as the general number reading takes it, 0
// when it is no number. Tables list millions of entries.
int64_t EntryField(std::string_view field) {
  int64_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return TextToInt64Def(std::string(field), 0);
    value = value * 10 + (c - '0');
  }
  return value;
}

bool IsTableBlank(char c) {
  return c == ' ' || c == '\r' || c == '\n';
}

// White space that may stand between "stream" and its line end.
bool IsStreamPad(char c) {
  return c == '\0' || c == '\t' || c == '\f' || c == ' ';
}

int32_t SaturateToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The integer value of a direct number entry, or fallback.
int64_t NumberEntry(TPDFDictionary* dict, const std::string& key, int64_t fallback) {
  auto* number = PDFCast<TPDFNumeric>(dict->GetValue(key));
  return number != nullptr ? number->GetInteger() : fallback;
}

uint64_t ReadBigEndian(const std::string& data, size_t pos, int width) {
  uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = (value << 8) | static_cast<uint8_t>(data[pos + i]);
  return value;
}

// The last positive number on the lines of text, comments cut; 0 when none.
int64_t LastPositiveNumber(std::string_view text) {
  TVovovODEStringList lines;
  lines.SetText(std::string(text));
  int64_t result = 0;
  for (int i = 0; i < lines.Count(); ++i) {
    std::string line = TrimText(lines.GetString(i));
    line = TrimText(line.substr(0, line.find('%')));
    int64_t value = TextToInt64Def(line, 0);
    if (value > 0) result = value;
  }
  return result;
}

}  // namespace

std::string_view TPDFXRefReader::ReadBlock(int64_t offset, int64_t count) const {
  offset = std::max<int64_t>(offset, 0);
  auto size = static_cast<int64_t>(source_.size());
  if (offset >= size || count <= 0) return std::string_view();
  return source_.substr(static_cast<size_t>(offset),
                        static_cast<size_t>(std::min(count, size - offset)));
}

int64_t TPDFXRefReader::FindStartXRef() const {
  return LocateStartXRef().Offset;
}

int64_t TPDFXRefReader::LastRevisionEnd() const {
  return LocateStartXRef().RevisionEnd;
}

// A "startxref" after the last "%%EOF" is the newest one when its number is
// there: only the final "%%EOF" was lost. Without its number it is a revision
// cut short, and the one before the last "%%EOF" is read.
TPDFXRefReader::TStartXRef TPDFXRefReader::LocateStartXRef() const {
  const size_t eof = source_.rfind(kEofMarker);
  TStartXRef open = OpenStartXRef(eof);
  if (open.Offset > 0 || eof == std::string_view::npos) return open;
  return StartXRefBefore(eof);
}

// The last "startxref" before the "%%EOF" at eof; any amount of bytes may
// trail the "%%EOF".
TPDFXRefReader::TStartXRef TPDFXRefReader::StartXRefBefore(size_t eof) const {
  if (eof < kStartXRefKeyword.size()) return {};
  const size_t start = source_.rfind(kStartXRefKeyword, eof - kStartXRefKeyword.size());
  if (start == std::string_view::npos) return {};
  const size_t from = start + kStartXRefKeyword.size();
  return {LastPositiveNumber(source_.substr(from, eof - from)),
          static_cast<int64_t>(eof + kEofMarker.size())};
}

// The last "startxref" after the "%%EOF" at eof (npos: the file has none),
// read up to the end of the file or kOpenStartXRefBytes after the keyword;
// without a positive number it closes no revision.
TPDFXRefReader::TStartXRef TPDFXRefReader::OpenStartXRef(size_t eof) const {
  const size_t start = source_.rfind(kStartXRefKeyword);
  if (start == std::string_view::npos) return {};
  if (eof != std::string_view::npos && start < eof) return {};
  const size_t from = start + kStartXRefKeyword.size();
  const std::string_view text = source_.substr(from, kOpenStartXRefBytes);
  const int64_t offset = LastPositiveNumber(text);
  if (offset == 0) return {};
  return {offset, static_cast<int64_t>(from + text.size())};
}

// Chains are kept on an explicit stack rather than by recursion, so a file
// with a very long /Prev chain cannot exhaust the call stack. A section's
// /XRefStm chain runs before the rest of its own chain, and its failure does
// not fail the section that named it.
bool TPDFXRefReader::ReadSection(int64_t offset) {
  std::vector<TChain> chains(1);
  chains.back().Next = offset;
  bool result = true;
  while (!chains.empty()) {
    TChain& chain = chains.back();
    if (chain.Failed || !chain.Next) {
      if (chain.Failed) Withdraw(chain);
      if (chains.size() == 1) result = !chain.Failed;
      chains.pop_back();
      continue;
    }
    int64_t at = *chain.Next;
    chain.Next.reset();
    // No section lies before the start of the file.
    if (at < 0) {
      chain.Failed = true;
      continue;
    }
    if (!seen_.insert(at).second) {
      chain.Failed = failed_.count(at) > 0;
      continue;
    }
    if (OnSection) OnSection(at);
    chain.Sections.push_back(at);
    TSectionLinks links = ReadOneSection(at);
    if (!links.Read) {
      failed_.insert(at);
      chain.Failed = true;
      continue;
    }
    chain.Next = links.Prev;
    if (links.XRefStm) {
      TChain side;
      side.Next = links.XRefStm;
      chains.push_back(std::move(side));
    }
  }
  return result;
}

// Offset 0 is not withdrawn: announcing it again would append it anew.
void TPDFXRefReader::Withdraw(const TChain& chain) {
  if (!OnSection) return;
  for (auto it = chain.Sections.rbegin(); it != chain.Sections.rend(); ++it) {
    if (*it > 0) OnSection(-*it);
  }
}

TPDFXRefReader::TSectionLinks TPDFXRefReader::ReadOneSection(int64_t offset) {
  int64_t start = std::max<int64_t>(offset - kSectionLeadBytes, 0);
  std::string_view probe = ReadBlock(start, kSectionProbeBytes);
  size_t tail = probe.find("txref");
  size_t xref = probe.find("xref");
  size_t obj = probe.find(" obj");
  // The "xref" of a "startxref" does not start a table.
  if (tail != std::string::npos && xref == tail + 1) xref = std::string::npos;
  if (xref == std::string::npos && obj != std::string::npos) {
    return ReadXRefStream(start + static_cast<int64_t>(obj) + 4);
  }
  if (xref == std::string::npos || (obj != std::string::npos && obj <= xref)) return {};
  return ReadXRefTable(start + static_cast<int64_t>(xref) + 4);
}

TPDFXRefReader::TSectionLinks TPDFXRefReader::ReadXRefTable(int64_t p) {
  // Each subsection read moves p past its header's digits, so the loop ends.
  for (TSubsection step = TSubsection::kRead; step == TSubsection::kRead;) {
    step = ReadTableSubsection(p);
    if (step == TSubsection::kBroken) return {};
  }
  size_t at = source_.find(kTrailerKeyword, static_cast<size_t>(p));
  if (at == std::string::npos) return {};
  return ReadTableTrailer(static_cast<int64_t>(at));
}

// Reads one subsection header and its entries and moves p past them. The
// subsections end at a comment, at "trailer", or at a header whose first
// number is out of range or whose count is 0 or missing.
TPDFXRefReader::TSubsection TPDFXRefReader::ReadTableSubsection(int64_t& p) {
  std::string_view head = ReadBlock(p, kSubsectionHeadBytes);
  if (head.substr(0, 3).find('%') != std::string::npos ||
      head.find(kTrailerKeyword) != std::string::npos) {
    return TSubsection::kEnd;
  }
  size_t i = 0;
  auto skipToDigit = [&] {
    while (i < head.size() && !IsDigit(head[i])) ++i;
    return i < head.size();
  };
  auto takeDigits = [&] {
    size_t from = i;
    while (i < head.size() && IsDigit(head[i])) ++i;
    return std::string(head.substr(from, i - from));
  };
  if (!skipToDigit()) return TSubsection::kBroken;
  int64_t first = TextToIntDef(takeDigits(), -1);
  int32_t count = skipToDigit() ? TextToIntDef(takeDigits(), 0) : 0;
  if (first < 0 || count <= 0) {
    p += static_cast<int64_t>(i);
    return TSubsection::kEnd;
  }
  if (!skipToDigit()) return TSubsection::kBroken;
  p += static_cast<int64_t>(i);

  std::string_view block = ReadBlock(p, int64_t{count} * kEntryStride);
  if (OnEntryCount) {
    OnEntryCount(std::min<int64_t>(count, static_cast<int64_t>(block.size() / kEntryBodyBytes)));
  }
  size_t pos = 0;
  for (int32_t k = 0; k < count && pos + kEntryBodyBytes <= block.size(); ++k) {
    // A reader after the sections alone passes over the entries unread.
    if (OnEntry) {
      int64_t offset = EntryField(block.substr(pos, 10));
      auto generation = static_cast<int32_t>(EntryField(block.substr(pos + 11, 5)));
      Report(first + k, offset, block[pos + 17], generation);
    }
    const size_t entry = pos;
    pos += kEntryBodyBytes;
    while (pos < block.size() && IsTableBlank(block[pos])) ++pos;
    if (!OnEntry && OnEntryPassed) OnEntryPassed(pos - entry);
  }
  p += static_cast<int64_t>(pos);
  return TSubsection::kRead;
}

TPDFXRefReader::TSectionLinks TPDFXRefReader::ReadTableTrailer(int64_t p) {
  std::string rest(ReadBlock(p, kTrailerBytes).substr(kTrailerKeyword.size()));
  if (rest.find("<<") == std::string::npos || rest.find(">>") == std::string::npos) return {};
  TPDFStructure store;
  auto* dict = PDFCast<TPDFDictionary>(store.ParseObject(rest));
  if (dict == nullptr) return {};
  if (OnTrailer) OnTrailer(dict->Serialize());
  TSectionLinks links;
  links.Read = true;
  if (auto* xrefStm = PDFCast<TPDFNumeric>(dict->GetValue("XRefStm"))) {
    links.XRefStm = xrefStm->GetInteger();
  }
  if (auto* prev = PDFCast<TPDFNumeric>(dict->GetValue("Prev"))) links.Prev = prev->GetInteger();
  return links;
}

TPDFXRefReader::TSectionLinks TPDFXRefReader::ReadXRefStream(int64_t p) {
  std::string window(ReadBlock(p, kStreamHeadBytes));
  TPDFStructure store;
  int consumed = 0;
  auto* dict = PDFCast<TPDFDictionary>(store.ParseObjectWithLength(window, consumed));
  if (dict == nullptr || dict->GetTypeName() != "XRef" ||
      PDFCast<TPDFNumeric>(dict->GetValue("Size")) == nullptr) {
    return {};
  }
  auto* w = PDFCast<TPDFArray>(dict->GetValue("W"));
  if (w != nullptr && w->Count() >= 3) {
    for (int i = 0; i < 3; ++i) {
      auto* item = PDFCast<TPDFNumeric>(w->GetItem(i));
      int64_t width = item != nullptr ? item->GetInteger() : 0;
      if (width < 0 || width > kMaxFieldWidth) return {};
    }
    ReadStreamEntries(dict, window, consumed, p);
  }
  if (OnTrailer) OnTrailer(dict->Serialize());
  TSectionLinks links;
  links.Read = true;
  int64_t prev = NumberEntry(dict, "Prev", 0);
  if (prev >= 1) links.Prev = prev;
  return links;
}

// Finds the stream data after the dictionary, decodes it through the
// stream's filters and reports its entries. A stream whose data cannot be
// found has no entries; the section is still read.
void TPDFXRefReader::ReadStreamEntries(TPDFDictionary* dict, const std::string& window,
                                       int consumed, int64_t windowStart) {
  // Nothing read here changes which sections are read.
  if (!OnEntry && !OnEntryCount) return;
  std::string text = window;
  std::fill_n(text.begin(), std::min<size_t>(std::max(consumed, 0), text.size()), ' ');
  // Stray ">>" left before "stream" are blanked; everything before them is
  // blank already, so each search goes on from the last one.
  size_t from = 0;
  size_t keyword = text.find("stream");
  for (size_t close = text.find(">>"); close != std::string::npos && close < keyword;
       close = text.find(">>", from)) {
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(from),
              text.begin() + static_cast<std::ptrdiff_t>(close + 2), ' ');
    from = close + 2;
    keyword = text.find("stream", from);
  }
  if (keyword == std::string::npos) return;
  size_t i = keyword + 6;
  while (i < text.size() && IsStreamPad(text[i])) ++i;
  if (i < text.size() && text[i] == '\r') {
    ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  } else if (i < text.size() && text[i] == '\n') {
    ++i;
  } else {
    return;
  }
  auto* length = PDFCast<TPDFNumeric>(dict->GetValue("Length"));
  if (length == nullptr) return;
  std::string data(ReadBlock(windowStart + static_cast<int64_t>(i), length->GetInteger()));
  if (data.empty()) return;

  TPDFStream* stream = dict->Store()->MakeStream(data);
  stream->SetDictionary(dict);
  int widths[3];
  auto* w = PDFCast<TPDFArray>(dict->GetValue("W"));
  for (int k = 0; k < 3; ++k) {
    auto* item = PDFCast<TPDFNumeric>(w->GetItem(k));
    widths[k] = item != nullptr ? static_cast<int>(item->GetInteger()) : 0;
  }
  ReportStreamEntries(stream->GetDecodedData(kMaxXRefStreamBytes), dict, widths,
                      SaturateToInt32(NumberEntry(dict, "Size", 0)));
}

// Entries are read subsection after subsection; data that ends early ends
// the reading. Entries without any bytes cannot be told apart, so a /W of
// all zeros gives no entries.
void TPDFXRefReader::ReportStreamEntries(const std::string& data, TPDFDictionary* dict,
                                         const int (&widths)[3], int32_t size) {
  size_t entryBytes = static_cast<size_t>(widths[0] + widths[1] + widths[2]);
  if (entryBytes == 0) return;
  std::vector<std::pair<int64_t, int64_t>> subsections;
  if (auto* index = PDFCast<TPDFArray>(dict->GetValue("Index"))) {
    for (int j = 0; j + 1 < index->Count(); j += 2) {
      auto* first = PDFCast<TPDFNumeric>(index->GetItem(j));
      auto* count = PDFCast<TPDFNumeric>(index->GetItem(j + 1));
      subsections.emplace_back(first != nullptr ? first->GetInteger() : 0,
                               count != nullptr ? count->GetInteger() : 0);
    }
  } else {
    subsections.emplace_back(0, size);
  }
  if (OnEntryCount) OnEntryCount(static_cast<int64_t>(data.size() / entryBytes));
  size_t pos = 0;
  for (auto [first, count] : subsections) {
    // Out of range stays out of range, and first + k cannot overflow.
    first = std::clamp<int64_t>(first, int64_t{INT32_MIN} - 1, int64_t{INT32_MAX} + 1);
    for (int64_t k = 0; k < count; ++k) {
      if (data.size() - pos < entryBytes) return;
      uint64_t fields[3];
      for (int f = 0; f < 3; ++f) {
        fields[f] = ReadBigEndian(data, pos, widths[f]);
        pos += static_cast<size_t>(widths[f]);
      }
      uint64_t type = widths[0] > 0 ? fields[0] : 1;
      auto second = static_cast<int64_t>(fields[1]);
      auto third = static_cast<int64_t>(std::min<uint64_t>(fields[2], INT64_MAX));
      int64_t number = first + k;
      if (type == 0) {
        Report(number, second, 'f', third);
      } else if (type == 1) {
        Report(number, second, 'n', widths[2] > 0 ? third : 0);
      } else if (type == 2) {
        Report(number, second, 'c', third);
      } else {
        Report(number, 0, ' ', 0);
      }
    }
  }
}

// Numbers that do not fit an object number are not reported.
void TPDFXRefReader::Report(int64_t objectNumber, int64_t first, char type, int64_t second) {
  if (!OnEntry || objectNumber < INT32_MIN || objectNumber > INT32_MAX) return;
  OnEntry(static_cast<int32_t>(objectNumber), first, type, SaturateToInt32(second));
}

}  // namespace ostrinel
