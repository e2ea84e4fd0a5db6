#include "document/VovovODEIndObj.h"

#include <algorithm>
#include <string_view>

#include "document/VovovODEDocument.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODETextFunctions.h"

namespace ostrinel {
namespace {

// Parsing one object can need another one first: an indirect /Length, or the
// object stream that holds it, which can itself lie in an object stream.
// Real files go two or three levels deep; a hostile chain must not exhaust
// the call stack. Past this depth the object asked for is not parsed now and
// reads as missing; a later, shallower request parses it.
constexpr int kMaxNestedParses = 64;
// The depth of the calling thread's stack: engines on other threads parse
// their own documents and must neither see nor change it.
thread_local int nestedParses = 0;

class TNestedParse {
 public:
  TNestedParse() { ++nestedParses; }
  ~TNestedParse() { --nestedParses; }
  TNestedParse(const TNestedParse&) = delete;
  TNestedParse& operator=(const TNestedParse&) = delete;
};

// The bytes "stream" and its line end take at least, with "endstream" after
// the dictionary; less text after the dictionary cannot hold a stream.
constexpr size_t kMinStreamTail = 14;

bool IsDigitOrPoint(char c) {
  return (c >= '0' && c <= '9') || c == '.';
}

bool IsWhite(char c) {
  return c == '\0' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// Bytes that end a keyword without white space: "obj(" starts a string as
// surely as "obj (" does.
bool IsDelimiter(char c) {
  return std::string_view("()<>[]{}/%").find(c) != std::string_view::npos;
}

bool IsStreamPad(char c) {
  return c == '\0' || c == '\t' || c == '\f' || c == ' ';
}

// Drops white space from the start of text, keeping at least one byte.
void DropLeadingWhite(std::string& text) {
  size_t i = 0;
  while (i + 1 < text.size() && IsWhite(text[i])) ++i;
  text.erase(0, i);
}

// Stream data of the file this long or longer stays in the file's bytes
// (TPDFStream::SetRawDataSource) until a reader asks for it: walks that
// parse a stream for its dictionary and a save that passes it on never
// hold it. Shorter data is copied at once, as reading it costs little.
constexpr size_t kDataLeftInFileBytes = 64 * 1024;

// The header "n g obj" stands within this many bytes of an object's text;
// it is taken from a copy of them, so that a long stream is not moved once
// per token.
constexpr size_t kHeaderWindowBytes = 256;

// Takes the header from text as TakeNumber, TakeNumber and TakeKeyword do,
// with one move of the rest: true when the header reads number generation
// obj. A window whose tokens reach its end (where the whole text could read
// on) is not trusted, and the whole text is read instead.
bool TakeHeader(std::string_view& text, int32_t& number, int32_t& generation) {
  for (size_t window : {kHeaderWindowBytes, text.size()}) {
    std::string head(text.substr(0, window));
    number = TextToIntDef(TPDFIndObj::TakeNumber(head), 0);
    generation = TextToIntDef(TPDFIndObj::TakeNumber(head), 0);
    const bool obj = TPDFIndObj::TakeKeyword(head) == "obj";
    if (window < text.size() && (head.size() < 2 || IsWhite(head[0]))) continue;
    text.remove_prefix(std::min(window, text.size()) - head.size());
    return obj;
  }
  return false;
}

// The value at the start of an object's text is parsed from a copy of its
// first kFirstParseWindow bytes, then of kParseWindowGrowth times as many,
// and so on up to the whole text: a stream's dictionary is read without
// copying its data.
constexpr size_t kFirstParseWindow = 4096;
constexpr size_t kParseWindowGrowth = 16;
// The parser tests how many bytes are left (at most four ahead, before
// "<<"); a dictionary that closes this far before the window's end was read
// exactly as the whole text reads it.
constexpr size_t kParseWindowMargin = 16;

// The value at the start of text as store.ParseObjectWithLength reads it from
// the whole text. A window is trusted only for a dictionary that closes with
// ">>" well inside it: the parser does not look past that. The objects of
// a window not trusted are offered back to the store.
TPDFObject* ParseLeadingValue(TPDFStructure& store, std::string_view text, int& consumed) {
  for (size_t window = kFirstParseWindow; window < text.size(); window *= kParseWindowGrowth) {
    const std::string head(text.substr(0, window));
    TPDFObject* value = store.ParseObjectWithLength(head, consumed);
    const auto end = static_cast<size_t>(std::max(consumed, 0));
    if (PDFCast<TPDFDictionary>(value) != nullptr && end >= 2 &&
        end + kParseWindowMargin <= head.size() && head.compare(end - 2, 2, ">>") == 0) {
      return value;
    }
    if (value != nullptr) value->ReleaseTree();
  }
  return store.ParseObjectWithLength(std::string(text), consumed);
}

}  // namespace

TPDFObject* TPDFIndObj::GetObject() {
  if (!Parsed) Parse();
  return Object;
}

void TPDFIndObj::Parse() {
  if (nestedParses >= kMaxNestedParses) return;
  Parsed = true;
  TNestedParse nested;
  TPDFObject* obj = ParseInto(*Document->Structure);
  // Objects are cut from an object stream after it was decrypted as a whole.
  if (InObjectStream) Decrypted = true;
  Object = obj;
}

TPDFObject* TPDFIndObj::ParseHead(TPDFStructure& store, std::string& holder,
                                   std::string_view& text, int64_t& start, int64_t& length) {
  text = Document->IndObjTextView(this, holder);
  int32_t number = 0;
  int32_t generation = 0;
  start = 0;
  length = -1;
  TPDFObject* obj = nullptr;
  if (TakeHeader(text, number, generation) && number == ObjectNumber &&
      generation == Generation) {
    int consumed = 0;
    obj = ParseLeadingValue(store, text, consumed);
    if (PDFCast<TPDFDictionary>(obj) == nullptr || !LocateStreamData(text, start, length)) {
      length = -1;
    }
  } else {
    obj = store.MakeNull();
  }
  obj->SetIndirect(number, generation);
  return obj;
}

TPDFObject* TPDFIndObj::ParseInto(TPDFStructure& into) {
  TPDFStructure* store = &into;
  std::string holder;
  std::string_view text;
  int64_t start = 0;
  int64_t length = -1;
  TPDFObject* obj = ParseHead(into, holder, text, start, length);
  const int32_t number = obj->IndirectNumber();
  const int32_t generation = obj->IndirectGeneration();
  auto* dict = PDFCast<TPDFDictionary>(obj);
  if (dict != nullptr && length >= 0) {
    text.remove_prefix(std::min(text.size(), static_cast<size_t>(start - 1)));
    const std::string_view bytes = text.substr(0, static_cast<size_t>(length));
    // A slot's text is holder's, gone on return; the file's bytes stay.
    const bool leftInFile = !InObjectStream && bytes.size() >= kDataLeftInFileBytes;
    TPDFStream* stream = store->MakeStream(leftInFile ? std::string() : std::string(bytes));
    if (leftInFile) stream->SetRawDataSource(bytes);
    TPDFDictionary* streamDict = stream->GetDictionary();
    TPDFObject* madeLength = streamDict->GetValue("Length");
    streamDict->AssignFrom(dict);
    store->ReleaseObject(madeLength);
    store->ReleaseObject(dict);
    // The byte count taken replaces the /Length read, an indirect one too.
    TPDFObject* readLength = streamDict->GetValue("Length");
    streamDict->SetValue("Length", store->MakeNumeric(static_cast<double>(length)));
    store->ReleaseObject(readLength);
    obj = stream;
  }
  obj->SetIndirect(number, generation);
  return obj;
}

bool TPDFIndObj::LocateStreamData(std::string_view text, int64_t& start, int64_t& length) {
  if (text.find("stream") == std::string_view::npos) return false;
  TPDFStructure scratch;
  int consumed = 0;
  auto* dict = PDFCast<TPDFDictionary>(ParseLeadingValue(scratch, text, consumed));
  auto after = static_cast<size_t>(std::max(consumed, 0));
  if (dict == nullptr || text.size() < after + kMinStreamTail) return false;
  size_t keyword = text.find("stream", after);
  if (keyword == std::string_view::npos) return false;
  size_t d = keyword + 6;
  while (d < text.size() && IsStreamPad(text[d])) ++d;
  if (d < text.size() && text[d] == '\r') {
    ++d;
    if (d < text.size() && text[d] == '\n') ++d;
  } else if (d < text.size() && text[d] == '\n') {
    ++d;
  } else {
    return false;
  }
  TPDFObject* lengthObj = dict->GetValue("Length");
  if (auto* ref = PDFCast<TPDFIndRef>(lengthObj)) {
    TPDFIndObj* target = Document->FindIndObj(ref->GetObjectNumber());
    lengthObj = target != nullptr ? target->GetObject() : nullptr;
  }
  auto* number = PDFCast<TPDFNumeric>(lengthObj);
  if (number == nullptr) return false;
  // A negative /Length is as wrong as a short one: the data reaches
  // "endstream" either way.
  int64_t declared = std::max<int64_t>(number->GetInteger(), 0);
  if (declared > static_cast<int64_t>(text.size() - d)) {
    return LocateDataUpToEndstream(text, d, start, length);
  }
  size_t q = d + static_cast<size_t>(declared);
  if (q < text.size() && IsStreamPad(text[q])) ++q;
  if (q < text.size() && text[q] == '\r') ++q;
  if (q < text.size() && text[q] == '\n') ++q;
  size_t end = text.find("endstream", q);
  if (end == std::string_view::npos) return LocateDataUpToEndstream(text, d, start, length);
  start = static_cast<int64_t>(d) + 1;
  // White space alone after the data: the blank and line end skipped above
  // are the separator, the rest is data. Anything else means /Length is
  // short, and the data runs up to "endstream", its line end included (a
  // byte of the data that the skip took for a separator stays data).
  bool blankGap = std::all_of(text.begin() + static_cast<std::ptrdiff_t>(q),
                              text.begin() + static_cast<std::ptrdiff_t>(end), IsWhite);
  length = blankGap ? declared + static_cast<int64_t>(end - q) : static_cast<int64_t>(end - d);
  return true;
}

// A /Length that runs past "endstream" (writers that count a line end twice,
// files patched by hand) would lose the whole stream: the data is taken up to
// the first "endstream" instead, without the line end before it, as peers
// recover it.
bool TPDFIndObj::LocateDataUpToEndstream(std::string_view text, size_t dataStart,
                                         int64_t& start, int64_t& length) {
  const size_t end = text.find("endstream", dataStart);
  if (end == std::string_view::npos) return false;
  size_t stop = end;
  if (stop > dataStart && text[stop - 1] == '\n') --stop;
  if (stop > dataStart && text[stop - 1] == '\r') --stop;
  start = static_cast<int64_t>(dataStart) + 1;
  length = static_cast<int64_t>(stop - dataStart);
  return true;
}

std::string TPDFIndObj::UnreadableSlotText() const {
  return IntToText(ObjectNumber) + " " + IntToText(Generation) + " obj\rnull\rendobj";
}

std::string TPDFIndObj::TakeNumber(std::string& text) {
  size_t i = 0;
  while (i + 1 < text.size() && !IsDigitOrPoint(text[i])) ++i;
  text.erase(0, i);
  if (text.size() <= 1) return std::string();
  size_t j = 0;
  while (j + 1 < text.size() && IsDigitOrPoint(text[j])) ++j;
  std::string token = text.substr(0, j);
  text.erase(0, j);
  return token;
}

std::string TPDFIndObj::TakeKeyword(std::string& text) {
  if (text.size() <= 1) return std::string();
  DropLeadingWhite(text);
  std::string keyword;
  if (text.size() > 3 && text.starts_with("obj") && IsDelimiter(text[3])) {
    keyword = "obj";
  } else {
    size_t white = std::find_if(text.begin(), text.end(), IsWhite) - text.begin();
    if (white == text.size()) return std::string();
    keyword = text.substr(0, white);
  }
  text.erase(0, keyword.size());
  DropLeadingWhite(text);
  return keyword;
}

bool TPDFIndObj::UsesCipher() {
  return Document->GetEncryptionState() == 1 && !Document->AcceptedPassword.empty();
}

// A metadata stream that the document stores plain (/EncryptMetadata false)
// is left alone by the tree walk of the security handler.
void TPDFIndObj::Decrypt() {
  TPDFObject* obj = GetObject();
  if (Decrypted || obj == nullptr || !UsesCipher()) return;
  Decrypted = true;
  Document->DecryptObjectTree(Document->GetObjectKey(ObjectNumber, Generation), obj);
}

void TPDFIndObj::Encrypt() {
  if (!Decrypted || Object == nullptr || !UsesCipher()) return;
  Document->EncryptObjectTree(Document->GetObjectKey(ObjectNumber, Generation), Object);
  Decrypted = false;
}

}  // namespace ostrinel
