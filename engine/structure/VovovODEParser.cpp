// The parser of direct PDF objects. It reads one object (which may be a
// container of many) from the start of a text, never raises, and stops at
// what it cannot read: the loaders continue from where it stopped, so where
// each rule leaves the position is part of its contract.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string_view>
#include <unordered_map>

#include "filters/VovovODEASCIIHex.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODENumberText.h"

namespace ostrinel {
namespace {

// Arrays and dictionaries nest by recursion; deeper input fails the parse as
// a whole instead of exhausting the stack. Real files nest a few levels.
constexpr int kMaxNestingDepth = 500;
// A dictionary finds a key by a linear search. Past this many entries the
// parser indexes the keys it reads itself, so that a dictionary of very many
// keys parses in linear time instead of quadratic.
constexpr int kLinearKeySearchLimit = 32;
// Integer tokens up to this long are read directly: they cannot overflow
// 64 bits, and convert to a double as TextToNumber converts them.
constexpr size_t kDirectIntegerBytes = 16;

bool IsWhite(char c) {
  return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool IsDelimiter(char c) {
  switch (c) {
    case '(':
    case ')':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '%':
      return true;
    default:
      return false;
  }
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsOctal(char c) {
  return c >= '0' && c <= '7';
}

// The escape a backslash followed by c stands for, when it is one of the
// five letter escapes; c itself otherwise.
char LetterEscape(char c) {
  switch (c) {
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    default:
      return c;
  }
}

// Decodes the backslash escape that starts at content[i] and returns the index
// after it; what it stands for (possibly nothing) goes to out.
size_t DecodeEscape(const std::string& content, size_t i, std::string& out) {
  size_t next = i + 1;
  char c = content[next];
  if (IsOctal(c)) {
    int value = 0;
    size_t end = std::min(next + 3, content.size());
    for (; next < end && IsOctal(content[next]); ++next) value = value * 8 + (content[next] - '0');
    out += static_cast<char>(value & 0xFF);
    return next;
  }
  if (c == '\n') return next + 1;  // line continuation
  if (c == '\r')
    return next + 1 < content.size() && content[next + 1] == '\n' ? next + 2 : next + 1;
  out += LetterEscape(c);
  return next + 1;
}

// The bytes a literal string's content stands for. CR and CR LF outside an
// escape become LF; a backslash ending the content stays.
std::string DecodeLiteral(const std::string& content) {
  std::string out;
  out.reserve(content.size());
  size_t i = 0;
  while (i < content.size()) {
    char c = content[i];
    if (c == '\\' && i + 1 < content.size()) {
      i = DecodeEscape(content, i, out);
    } else if (c == '\r') {
      out += '\n';
      i += i + 1 < content.size() && content[i + 1] == '\n' ? 2 : 1;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// "#" and two hex digits give one byte; any other "#" stays.
std::string DecodeName(const std::string& raw) {
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '#' && i + 2 < raw.size() && HexValue(raw[i + 1]) >= 0 &&
        HexValue(raw[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(raw[i + 1]) * 16 + HexValue(raw[i + 2]));
      i += 2;
    } else {
      out += raw[i];
    }
  }
  return out;
}

// Truncates toward zero and saturates at the 32-bit range.
int32_t ToInt32(double value) {
  double truncated = std::trunc(value);
  if (truncated >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  if (truncated <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  return static_cast<int32_t>(truncated);
}

}  // namespace

// One parse: the text, the position (0-based here) and the store to fill.
// "before the last byte" is pos_ + 1 < size_, "inside the text" pos_ < size_.
class TPDFParser {
 public:
  TPDFParser(TPDFStructure& store, const std::string& text)
      : store_(store), text_(text), size_(text.size()) {}

  size_t Position() const { return pos_; }
  bool Aborted() const { return aborted_; }

  // Skips white space and comments but never moves past the last byte.
  void SkipWhitespace() {
    for (;;) {
      while (pos_ + 1 < size_ && IsWhite(text_[pos_])) ++pos_;
      while (pos_ + 1 < size_ && text_[pos_] == '%') {
        while (pos_ + 1 < size_ && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
      }
      if (pos_ + 1 < size_ && (IsWhite(text_[pos_]) || text_[pos_] == '%')) continue;
      return;
    }
  }

  // The object that starts exactly at the position, or nil (position kept).
  TPDFObject* ReadObject() {
    if (aborted_ || pos_ >= size_) return nullptr;
    char c = text_[pos_];
    if (size_ - pos_ >= 4 && c == '<' && text_[pos_ + 1] == '<') return ReadDictionary();
    if (pos_ + 1 < size_ && c == '[') return ReadArray();
    if (c == '-' || c == '.' || IsDigit(c)) return ReadNumberOrReference();
    // Only "true", "false" and "null" are keywords.
    if (c == 't' || c == 'f' || c == 'n') {
      if (TPDFObject* keyword = ReadKeyword()) return keyword;
    }
    if (pos_ + 1 >= size_) return nullptr;
    if (c == '(') return ReadLiteralString();
    if (c == '<') return ReadHexString();
    if (c == '/') return ReadName();
    return nullptr;
  }

 private:
  bool Enter() {
    if (++depth_ > kMaxNestingDepth) aborted_ = true;
    return !aborted_;
  }

  TPDFObject* ReadDictionary() {
    if (!Enter()) return nullptr;
    pos_ += 2;
    TPDFDictionary* dictionary = store_.MakeDictionary();
    std::unordered_map<std::string, int> keyIndex;
    for (;;) {
      SkipWhitespace();
      TPDFObject* key = ReadObject();
      SkipWhitespace();
      TPDFObject* value = ReadObject();
      auto* name = PDFCast<TPDFName>(key);
      if (name == nullptr || value == nullptr) break;
      AddEntry(dictionary, keyIndex, name, value);
    }
    if (pos_ + 1 < size_ && text_[pos_] == '>' && text_[pos_ + 1] == '>') pos_ += 2;
    --depth_;
    return dictionary;
  }

  // SetEntry, with the key search done through keyIndex once the dictionary
  // is large. A repeated key keeps its first place and takes the new value.
  static void AddEntry(TPDFDictionary* dictionary, std::unordered_map<std::string, int>& keyIndex,
                       TPDFName* name, TPDFObject* value) {
    if (keyIndex.empty() && dictionary->Count() < kLinearKeySearchLimit) {
      dictionary->SetEntry(name, value);
      return;
    }
    TPDFName* key = nullptr;
    TPDFObject* old = nullptr;
    for (int i = static_cast<int>(keyIndex.size()); dictionary->GetEntry(i, key, old); ++i) {
      keyIndex.emplace(key->GetName(), i);
    }
    auto [found, added] = keyIndex.emplace(name->GetName(), dictionary->Count());
    dictionary->PutEntry(added ? -1 : found->second, name, value);
  }

  TPDFObject* ReadArray() {
    if (!Enter()) return nullptr;
    pos_ += 1;
    TPDFArray* array = store_.MakeArray();
    for (;;) {
      SkipWhitespace();
      TPDFObject* item = ReadObject();
      if (item == nullptr) break;
      array->Add(item);
      if (array->Count() == 1 && PDFCast<TPDFIndRef>(item) != nullptr) ReserveForReferences(array);
    }
    if (pos_ < size_ && text_[pos_] == ']') pos_ += 1;
    --depth_;
    return array;
  }

  // An array that starts with a reference is usually a long list of them
  // (page lists): make room for one item per "R" up to the closing "]". The
  // count also stops at a nested "[", so that nested arrays never count the
  // same bytes again: that kept the scan linear and the room bounded by the
  // text on deeply nested input.
  void ReserveForReferences(TPDFArray* array) {
    if (pos_ + 1 >= size_ || text_[pos_] == ']') return;
    int count = 0;
    for (size_t i = pos_ + 1; i < size_ && text_[i] != '['; ++i) {
      if (text_[i] == 'R') ++count;
      if (text_[i] == ']') break;
    }
    array->Reserve(count);
  }

  TPDFObject* ReadKeyword() {
    static constexpr const char* kKeywords[] = {"true", "false", "null"};
    for (int k = 0; k < 3; ++k) {
      std::string_view keyword(kKeywords[k]);
      if (text_.compare(pos_, keyword.size(), keyword) != 0) continue;
      size_t end = pos_ + keyword.size();
      if (end < size_ && !IsWhite(text_[end]) && !IsDelimiter(text_[end])) return nullptr;
      pos_ = end;
      if (k == 2) return store_.MakeNull();
      return store_.MakeBoolean(k == 0);
    }
    return nullptr;
  }

  // An optional leading "-" or ".", then digits with at most one point.
  size_t ScanNumberToken(size_t start, bool& point) const {
    point = text_[start] == '.';
    size_t end = start + 1;
    while (end < size_) {
      char c = text_[end];
      if (c == '.' && !point) {
        point = true;
      } else if (!IsDigit(c)) {
        break;
      }
      ++end;
    }
    return end;
  }

  double TokenValue(size_t start, size_t end) const {
    // Integers, the most common numbers by far (references, offsets, page
    // lists), are read in place; any other token as text.
    if (end - start <= kDirectIntegerBytes) {
      const bool negative = text_[start] == '-';
      int64_t value = 0;
      size_t i = negative ? start + 1 : start;
      bool integer = i < end;
      for (; integer && i < end; ++i) {
        integer = IsDigit(text_[i]);
        value = value * 10 + (text_[i] - '0');
      }
      if (integer) return static_cast<double>(negative ? -value : value);
    }
    std::string token = text_.substr(start, end - start);
    if (token.front() == '.') token.insert(0, 1, '0');
    if (token.back() == '.') token += '0';
    return TextToNumber(token);
  }

  // "a b R" is a reference when a has no point and b starts with a digit;
  // anything else is the number a, and the position stays right after it.
  TPDFObject* ReadNumberOrReference() {
    bool point = false;
    size_t firstEnd = ScanNumberToken(pos_, point);
    double first = TokenValue(pos_, firstEnd);
    pos_ = firstEnd;
    if (!point) {
      SkipWhitespace();
      if (pos_ < size_ && IsDigit(text_[pos_])) {
        bool secondPoint = false;
        size_t secondEnd = ScanNumberToken(pos_, secondPoint);
        double second = TokenValue(pos_, secondEnd);
        pos_ = secondEnd;
        SkipWhitespace();
        if (pos_ < size_ && text_[pos_] == 'R') {
          ++pos_;
          return store_.MakeIndRef(ToInt32(first), ToInt32(second));
        }
      }
    }
    pos_ = firstEnd;
    return store_.MakeNumeric(first);
  }

  // Balanced parentheses; a backslash hides the byte after it. Unterminated
  // gives nil with the position kept.
  TPDFObject* ReadLiteralString() {
    int depth = 1;
    size_t i = pos_ + 1;
    for (; i < size_; ++i) {
      char c = text_[i];
      if (c == '\\' && i + 1 < size_) {
        ++i;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        break;
      }
    }
    if (i >= size_) return nullptr;
    std::string content = text_.substr(pos_ + 1, i - pos_ - 1);
    pos_ = i + 1;
    return store_.MakeString(DecodeLiteral(content), false);
  }

  // Ends at the first ">"; without one, the last byte of the text stands in
  // for it and is dropped.
  TPDFObject* ReadHexString() {
    const size_t close = text_.find('>', pos_ + 1);
    const size_t end = close == std::string::npos ? size_ - 1 : close;
    // A "<" that is the last byte of the text ends where it stands.
    const size_t length = end > pos_ ? end - pos_ - 1 : 0;
    std::string_view content(text_.data() + pos_ + 1, length);
    pos_ = end + 1;
    return store_.MakeString(DecodeASCIIHex(content), true);
  }

  TPDFObject* ReadName() {
    size_t end = pos_ + 1;
    while (end < size_ && !IsWhite(text_[end]) && !IsDelimiter(text_[end])) ++end;
    std::string raw = text_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end;
    return store_.MakeName(DecodeName(raw));
  }

  TPDFStructure& store_;
  const std::string& text_;
  size_t size_;
  size_t pos_ = 0;
  int depth_ = 0;
  bool aborted_ = false;
};

TPDFObject* TPDFStructure::ParseObject(const std::string& text) {
  int consumed = 0;
  return ParseObjectWithLength(text, consumed);
}

TPDFObject* TPDFStructure::ParseObjectWithLength(const std::string& text, int& consumed) {
  consumed = 0;
  TPDFObject* result = nullptr;
  try {
    if (!text.empty()) {
      TPDFParser parser(*this, text);
      parser.SkipWhitespace();
      result = parser.ReadObject();
      if (parser.Aborted()) {
        result = nullptr;
      } else {
        consumed = static_cast<int>(std::min<size_t>(parser.Position(), INT_MAX));
      }
    }
  } catch (const std::exception&) {
    // Only exhausted memory gets here; the parse fails as a whole.
    result = nullptr;
    consumed = 0;
  }
  return result != nullptr ? result : MakeNull();
}

}  // namespace ostrinel
