/*
 * Parses JSON by recursive descent over one string and one shared position. Value looks at the
 * next character and hands over to the reader for that kind, and arrays and objects call Value
 * back one level deeper. A failure at any level is passed straight up, so the caller gets a whole
 * document or nothing.
 */
#include "support/Json.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Utf8.h"

namespace ostrinel::testing {
namespace {

// Deeper nesting than any tool output the tests read; it bounds recursion.
constexpr int kMaxDepth = 64;

class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  std::optional<JsonValue> Document() {
    std::optional<JsonValue> value = Value(0);
    SkipSpace();
    // Text left after the value refuses the whole document, as in "[1] 2".
    if (pos_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  std::optional<JsonValue> Value(int depth) {
    SkipSpace();
    // The outermost value has depth 0, so 65 nested empty arrays still parse and a 66th is
    // refused.
    if (depth > kMaxDepth || pos_ >= text_.size()) return std::nullopt;
    JsonValue value;
    const char c = text_[pos_];
    if (c == '{') return Object(depth);
    if (c == '[') return Array(depth);
    if (c == '"') {
      value.kind = JsonValue::Kind::kString;
      if (!String(value.text)) return std::nullopt;
      return value;
    }
    // Only the word's own length is compared: "nullx" passes here and fails later on the leftover
    // "x".
    for (const char* word : {"true", "false", "null"}) {
      if (text_.compare(pos_, std::char_traits<char>::length(word), word) == 0) {
        pos_ += std::char_traits<char>::length(word);
        value.kind = word[0] == 'n' ? JsonValue::Kind::kNull : JsonValue::Kind::kBool;
        if (word[0] != 'n') value.text = word;
        return value;
      }
    }
    const size_t start = pos_;
    while (pos_ < text_.size() &&
           std::string_view("+-.0123456789eE").find(text_[pos_]) != std::string_view::npos) {
      ++pos_;
    }
    // An empty run means that no value starts here, as at the bracket in "[1,]".
    if (pos_ == start) return std::nullopt;
    value.kind = JsonValue::Kind::kNumber;
    value.text = text_.substr(start, pos_ - start);
    return value;
  }

  std::optional<JsonValue> Array(int depth) {
    JsonValue array;
    array.kind = JsonValue::Kind::kArray;
    ++pos_;
    // The empty array needs its own check, because the loop demands an item at the start and after
    // every comma.
    if (Take(']')) return array;
    do {
      std::optional<JsonValue> item = Value(depth + 1);
      if (!item) return std::nullopt;
      array.items.push_back(std::move(*item));
    } while (Take(','));
    if (!Take(']')) return std::nullopt;
    return array;
  }

  std::optional<JsonValue> Object(int depth) {
    JsonValue object;
    object.kind = JsonValue::Kind::kObject;
    ++pos_;
    if (Take('}')) return object;
    do {
      // String expects to stand on the opening quote and does not skip space itself.
      SkipSpace();
      std::string key;
      if (pos_ >= text_.size() || text_[pos_] != '"' || !String(key) || !Take(':')) {
        return std::nullopt;
      }
      std::optional<JsonValue> member = Value(depth + 1);
      if (!member) return std::nullopt;
      // Repeated keys are all kept, in order; Find then returns the first.
      object.members.emplace_back(std::move(key), std::move(*member));
    } while (Take(','));
    if (!Take('}')) return std::nullopt;
    return object;
  }

  // Reads the string literal at pos_ into out, escapes resolved.
  bool String(std::string& out) {
    ++pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      // Control characters stand in strings only as escapes.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char escape = text_[pos_++];
      const std::string_view simple = "\"\\/bfnrt";
      const size_t which = simple.find(escape);
      if (which != std::string_view::npos) {
        // Both strings have the same order, so the index found in one picks from the other: "n" is
        // at 5, and so is the newline.
        out += "\"\\/\b\f\n\r\t"[which];
      } else if (escape != 'u' || !Unicode(out)) {
        return false;
      }
    }
    return false;
  }

  // The code point of a \u escape (a surrogate pair takes two) as UTF-8.
  bool Unicode(std::string& out) {
    uint32_t code = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xD800 && code < 0xDC00 && text_.compare(pos_, 2, "\\u") == 0) {
      pos_ += 2;
      uint32_t low = 0;
      if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      // Each half carries 10 bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    ostrinel::AppendUtf8(out, static_cast<char32_t>(code));
    return true;
  }

  bool Hex4(uint32_t& code) {
    // pos_ never passes the end of the text, so the subtraction cannot wrap.
    if (text_.size() - pos_ < 4) return false;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      // Setting bit 0x20 lowers A-F to a-f and leaves the digits as they are, since they already
      // have it.
      const size_t digit = std::string_view("0123456789abcdef").find(c | 0x20);
      if (digit == std::string_view::npos) return false;
      code = code << 4 | static_cast<uint32_t>(digit);
    }
    return true;
  }

  bool Take(char c) {
    SkipSpace();
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  void SkipSpace() {
    while (pos_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[pos_]) != std::string_view::npos) {
      ++pos_;
    }
  }

  // Held by reference: the text must outlive the reader, as it does in ParseJson.
  const std::string& text_;
  size_t pos_ = 0;
};

}  // namespace

const JsonValue* JsonValue::Find(const std::string& key) const {
  for (const auto& [name, value] : members) {
    if (name == key) return &value;
  }
  return nullptr;
}

std::optional<JsonValue> ParseJson(const std::string& text) {
  return Reader(text).Document();
}

}  // namespace ostrinel::testing
