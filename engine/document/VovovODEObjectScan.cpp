#include "document/VovovODEObjectScan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace ostrinel {
namespace {

// Longer digit runs are no object numbers or lengths; 18 digits always fit
// an int64.
constexpr size_t kMaxIntegerDigits = 18;

// The object parser gives up on containers nested 500 deep. Well before
// that, the scan stops vouching for the object, so that such an object goes
// to the parser, which decides exactly what it holds.
constexpr size_t kMaxVouchedNesting = 400;

// The names the walks over a document look for: the keys the finders read
// and the page tree's. A scan notes only these (NameBits), so that it tells
// exactly whether an object holds one; at most kTrackedNameLimit.
constexpr std::string_view kTrackedNames[] = {"Metadata", "PieceInfo", "EF",   "DCTDecode",
                                              "DCT",      "T",         "M",    "CreationDate",
                                              "Annots",   "Thumb",     "Kids", "Pages",
                                              "JPXDecode"};
static_assert(std::size(kTrackedNames) <= kTrackedNameLimit);

// Room made for the references of an object that holds any.
constexpr size_t kFirstReferenceRoom = 8;

constexpr std::string_view kEndStream = "endstream";
constexpr std::string_view kEndObj = "endobj";

// The class of every byte, looked up rather than compared: the scan runs
// over every byte of the objects a walk or a save passes by.
enum TByteClass : uint8_t { kRegular, kWhite, kDelimiter };

constexpr std::array<uint8_t, 256> MakeByteClasses() {
  std::array<uint8_t, 256> classes{};
  for (unsigned char c : std::string_view("\0\t\n\f\r ", 6)) classes[c] = kWhite;
  for (unsigned char c : std::string_view("()<>[]{}/%")) classes[c] = kDelimiter;
  return classes;
}

constexpr std::array<uint8_t, 256> kByteClasses = MakeByteClasses();

bool IsWhite(char c) {
  return kByteClasses[static_cast<unsigned char>(c)] == kWhite;
}

bool IsDelimiter(char c) {
  return kByteClasses[static_cast<unsigned char>(c)] == kDelimiter;
}

bool IsRegular(char c) {
  return kByteClasses[static_cast<unsigned char>(c)] == kRegular;
}

bool IsStreamPad(char c) {
  return c == '\0' || c == '\t' || c == '\f' || c == ' ';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The value of a run of digits, or -1 for anything else.
int64_t IntegerValue(std::string_view token) {
  if (token.empty() || token.size() > kMaxIntegerDigits) return -1;
  int64_t value = 0;
  for (char c : token) {
    if (!IsDigit(c)) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Past a literal string starting at text[i] == '(': balanced parentheses,
// backslash escapes.
size_t SkipLiteral(std::string_view text, size_t i) {
  size_t depth = 0;
  for (size_t j = i; j < text.size(); ++j) {
    if (text[j] == '\\') {
      ++j;
    } else if (text[j] == '(') {
      ++depth;
    } else if (text[j] == ')' && --depth == 0) {
      return j + 1;
    }
  }
  return text.size();
}

size_t SkipComment(std::string_view text, size_t i) {
  while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
  return i;
}

size_t AfterLineEnd(std::string_view text, size_t i) {
  if (i < text.size() && text[i] == '\r') ++i;
  if (i < text.size() && text[i] == '\n') ++i;
  return i;
}

// The next token of text from i: a run of regular bytes or one delimiter
// byte; white space and comments before it are skipped.
std::string_view NextToken(std::string_view text, size_t& i) {
  while (i < text.size() && (IsWhite(text[i]) || text[i] == '%')) {
    i = text[i] == '%' ? SkipComment(text, i) : i + 1;
  }
  size_t start = i;
  if (i < text.size() && !IsRegular(text[i])) return text.substr(i++, 1);
  while (i < text.size() && IsRegular(text[i])) ++i;
  return text.substr(start, i - start);
}

enum class TTokenKind { Integer, Reference, Name, Other };

class TScanner {
 public:
  TScanner(std::string_view text, const TPDFLengthLookup& lookup) : text_(text), lookup_(lookup) {}

  TPDFObjectScan Run();

 private:
  // Reads the token at pos_ and handles it; false once the object's end or
  // its stream data is reached.
  bool Step();
  bool RegularToken();
  void Token(TTokenKind kind, int64_t value = -1, std::string_view name = {});
  void NoteLength(TTokenKind kind, int64_t value);
  void OpenContainer();
  void CloseContainer();
  // The end of a stream object whose "stream" keyword ends at pos_.
  size_t StreamObjectEnd();
  // Just after "endobj" (and its line end) when it follows "endstream" at e
  // after white space; else the end of the text.
  size_t EndAfterEndStream(size_t e);

  std::string_view text_;
  const TPDFLengthLookup& lookup_;
  TPDFObjectScan scan_;
  size_t pos_ = 0;
  // The last integers seen in a row (at most two), for "n g R".
  int64_t integers_[2] = {-1, -1};
  int integerCount_ = 0;
  int dictionaryDepth_ = 0;
  // The numbers of the dictionaries and arrays open at pos_, innermost last,
  // kept in place: a scan runs for every object of a file, and most nest a
  // few levels. Past kMaxVouchedNesting only the depth is counted; the scan
  // is too deep to vouch for then, and deeper references count as held by
  // the deepest container kept.
  std::array<uint32_t, kMaxVouchedNesting> open_;
  size_t depth_ = 0;
  uint32_t containersOpened_ = 0;
  // A token was met after the header.
  bool valueStarted_ = false;
  // /Length of the outermost dictionary: 0 nothing pending, 1 after the key,
  // 2 after an integer, 3 after two integers (a reference may follow).
  int lengthState_ = 0;
  int64_t lengthFirst_ = -1;
  int64_t length_ = -1;
};

TPDFObjectScan TScanner::Run() {
  // As the object parser does, bytes before the first digit or "." are not
  // the object's (a table offset a few bytes early).
  pos_ = 0;
  while (pos_ < text_.size() && !IsDigit(text_[pos_]) && text_[pos_] != '.') ++pos_;
  scan_.Begin = pos_ < text_.size() ? pos_ : 0;
  scan_.End = text_.size();
  size_t header = scan_.Begin;
  int64_t number = IntegerValue(NextToken(text_, header));
  int64_t generation = IntegerValue(NextToken(text_, header));
  if (number >= 0 && generation >= 0 && NextToken(text_, header) == "obj") {
    scan_.HeaderNumber = number;
    scan_.HeaderGeneration = generation;
    // Past the header, an "obj" keyword is the next object's.
    pos_ = header;
    scan_.ValueBegin = header;
  }
  while (pos_ < text_.size() && Step()) {
  }
  scan_.EndsWithLineEnd =
      scan_.End > scan_.Begin && (text_[scan_.End - 1] == '\n' || text_[scan_.End - 1] == '\r');
  return std::move(scan_);
}

bool TScanner::Step() {
  char c = text_[pos_];
  if (IsWhite(c)) {
    while (++pos_ < text_.size() && IsWhite(text_[pos_])) {
    }
    return true;
  }
  if (c == '%') {
    pos_ = SkipComment(text_, pos_);
    return true;
  }
  char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
  if (!valueStarted_) {
    valueStarted_ = true;
    scan_.ValueIsDictionary = scan_.ValueBegin > 0 && c == '<' && next == '<';
  }
  if (c == '(') {
    pos_ = SkipLiteral(text_, pos_);
    Token(TTokenKind::Other);
  } else if (c == '<' && next == '<') {
    pos_ += 2;
    ++dictionaryDepth_;
    OpenContainer();
    Token(TTokenKind::Other);
  } else if (c == '<') {
    size_t close = text_.find('>', pos_ + 1);
    pos_ = close == std::string_view::npos ? text_.size() : close + 1;
    Token(TTokenKind::Other);
  } else if (c == '>' && next == '>') {
    pos_ += 2;
    dictionaryDepth_ = std::max(dictionaryDepth_ - 1, 0);
    CloseContainer();
    Token(TTokenKind::Other);
  } else if (c == '/') {
    size_t end = pos_ + 1;
    while (end < text_.size() && IsRegular(text_[end])) ++end;
    std::string_view name = text_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end;
    scan_.NameBits |= NameBits(name);
    Token(TTokenKind::Name, -1, name);
  } else if (IsDelimiter(c)) {
    if (c == '[') OpenContainer();
    ++pos_;
    if (c == ']') CloseContainer();
    Token(TTokenKind::Other);
  } else {
    return RegularToken();
  }
  return true;
}

bool TScanner::RegularToken() {
  size_t end = pos_;
  while (end < text_.size() && IsRegular(text_[end])) ++end;
  std::string_view token = text_.substr(pos_, end - pos_);
  pos_ = end;
  if (token == "stream") {
    scan_.ValueIsDictionary = false;
    scan_.End = StreamObjectEnd();
    return false;
  }
  if (token == kEndObj) {
    scan_.End = AfterLineEnd(text_, pos_);
    scan_.Whole = true;
    return false;
  }
  if (token == "obj") return false;
  int64_t value = IntegerValue(token);
  if (value >= 0) {
    Token(TTokenKind::Integer, value);
  } else {
    Token(token == "R" ? TTokenKind::Reference : TTokenKind::Other);
  }
  return true;
}

void TScanner::Token(TTokenKind kind, int64_t value, std::string_view name) {
  NoteLength(kind, value);
  if (kind == TTokenKind::Name && dictionaryDepth_ == 1 && name == "Length") lengthState_ = 1;
  if (kind == TTokenKind::Integer) {
    integers_[0] = integers_[1];
    integers_[1] = value;
    integerCount_ = std::min(integerCount_ + 1, 2);
    return;
  }
  if (kind == TTokenKind::Reference && integerCount_ == 2 &&
      integers_[0] <= std::numeric_limits<int32_t>::max()) {
    // Objects mostly hold a few references: room for them at once rather
    // than through every size, and none for the many that hold none.
    if (scan_.References.empty()) {
      scan_.References.reserve(kFirstReferenceRoom);
      scan_.Containers.reserve(kFirstReferenceRoom);
    }
    scan_.References.push_back(static_cast<int32_t>(integers_[0]));
    scan_.Containers.push_back(depth_ == 0 ? 0 : open_[std::min(depth_, open_.size()) - 1]);
  }
  integerCount_ = 0;
}

void TScanner::OpenContainer() {
  ++containersOpened_;
  if (depth_ < open_.size()) {
    open_[depth_] = containersOpened_;
  } else {
    scan_.TooDeep = true;
  }
  ++depth_;
}

// A stray closing delimiter closes nothing, as in the parser.
void TScanner::CloseContainer() {
  if (depth_ == 0) return;
  --depth_;
  if (depth_ == 0 && scan_.ValueEnd == 0) scan_.ValueEnd = pos_;
}

void TScanner::NoteLength(TTokenKind kind, int64_t value) {
  switch (lengthState_) {
    case 1:
      lengthFirst_ = value;
      lengthState_ = kind == TTokenKind::Integer ? 2 : 0;
      break;
    case 2:
      if (kind == TTokenKind::Integer) {
        lengthState_ = 3;
      } else {
        length_ = lengthFirst_;
        lengthState_ = 0;
      }
      break;
    case 3:
      length_ = lengthFirst_;
      if (kind == TTokenKind::Reference) {
        length_ = lengthFirst_ <= std::numeric_limits<int32_t>::max() && lookup_
                      ? lookup_(static_cast<int32_t>(lengthFirst_))
                      : -1;
      }
      lengthState_ = 0;
      break;
    default:
      break;
  }
}

// The data starts after "stream", pad bytes and one line end. Its end is
// found as the object parser finds it: "endstream" right after /Length
// bytes, else the first "endstream" after them; with no usable /Length, the
// first "endstream" after the data's start.
size_t TScanner::StreamObjectEnd() {
  size_t d = pos_;
  while (d < text_.size() && IsStreamPad(text_[d])) ++d;
  if (d < text_.size() && (text_[d] == '\r' || text_[d] == '\n')) {
    d = AfterLineEnd(text_, d);
  } else {
    return text_.size();
  }
  if (lengthState_ == 2) length_ = lengthFirst_;
  size_t from = d;
  if (length_ >= 0 && static_cast<uint64_t>(length_) <= text_.size() - d) {
    size_t q = d + static_cast<size_t>(length_);
    if (q < text_.size() && IsStreamPad(text_[q])) ++q;
    q = AfterLineEnd(text_, q);
    from = q;
  }
  size_t e = text_.find(kEndStream, from);
  return e == std::string_view::npos ? text_.size() : EndAfterEndStream(e);
}

size_t TScanner::EndAfterEndStream(size_t e) {
  size_t k = e + kEndStream.size();
  while (k < text_.size() && IsWhite(text_[k])) ++k;
  if (!text_.substr(k).starts_with(kEndObj)) return text_.size();
  scan_.Whole = true;
  return AfterLineEnd(text_, k + kEndObj.size());
}

}  // namespace

// Runs for every name of every object scanned: the first byte rules out
// most tracked names before a compare. No tracked name holds a "#".
uint64_t NameBits(std::string_view name) {
  for (size_t i = 0; i < std::size(kTrackedNames); ++i) {
    const std::string_view tracked = kTrackedNames[i];
    if (tracked.size() == name.size() && tracked.front() == name.front() && tracked == name) {
      return uint64_t{1} << i;
    }
  }
  return name.find('#') != std::string_view::npos ? ~uint64_t{0} : 0;
}

std::vector<int32_t> ReferencesByContainer(const TPDFObjectScan& scan) {
  std::vector<size_t> order(scan.References.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&scan](size_t a, size_t b) { return scan.Containers[a] < scan.Containers[b]; });
  std::vector<int32_t> references;
  references.reserve(order.size());
  for (size_t i : order) references.push_back(scan.References[i]);
  return references;
}

TPDFObjectScan ScanObjectText(std::string_view text, const TPDFLengthLookup& lookup) {
  return TScanner(text, lookup).Run();
}

int64_t ScanIntegerObject(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && !IsDigit(text[i])) ++i;
  if (IntegerValue(NextToken(text, i)) < 0 || IntegerValue(NextToken(text, i)) < 0 ||
      NextToken(text, i) != "obj") {
    return -1;
  }
  int64_t value = IntegerValue(NextToken(text, i));
  return NextToken(text, i) == kEndObj ? value : -1;
}

}  // namespace ostrinel
