// The exact bytes each kind of object writes. The document writer places them
// between the "obj" and "endobj" lines of a saved file.
#include <charconv>
#include <exception>

#include "structure/VovovODEStructure.h"
#include "support/VovovODENumberText.h"

namespace ostrinel {
namespace {

// An array breaks its line after the item that carries it past this length.
constexpr size_t kArrayLineLength = 80;

constexpr char kUpperHex[] = "0123456789ABCDEF";

// Decimal places of numbers written. The parser keeps nine digits after the
// point, so a number read from a file is written back as it was read; fewer
// places would change values that matter, such as a font matrix of 1/2048.
constexpr int kWrittenDecimals = 9;

void AppendHexByte(std::string& out, unsigned char byte) {
  out += kUpperHex[byte >> 4];
  out += kUpperHex[byte & 0x0F];
}

void AppendInteger(std::string& out, int32_t value) {
  char buffer[12];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

bool NeedsNameEscape(unsigned char byte) {
  if (byte <= 0x20 || byte >= 0x7F) return true;
  switch (byte) {
    case '/':
    case '(':
    case ')':
    case '#':
    case '%':
    case '[':
    case ']':
    case '{':
    case '}':
    case '<':
    case '>':
      return true;
    default:
      return false;
  }
}

// The escape letter for the eight bytes a literal string escapes, else 0.
char LiteralEscape(char byte) {
  switch (byte) {
    case '\b':
      return 'b';
    case '\t':
      return 't';
    case '\n':
      return 'n';
    case '\f':
      return 'f';
    case '\r':
      return 'r';
    case '(':
      return '(';
    case ')':
      return ')';
    case '\\':
      return '\\';
    default:
      return 0;
  }
}

}  // namespace

void TPDFNull::AppendSerialized(std::string& out) {
  out += "null";
}

void TPDFBoolean::AppendSerialized(std::string& out) {
  out += value_ ? "true" : "false";
}

void TPDFNumeric::AppendSerialized(std::string& out) {
  out += FormatPDFNumber(kWrittenDecimals, value_);
}

void TPDFIndRef::AppendSerialized(std::string& out) {
  AppendInteger(out, objectNumber_);
  out += ' ';
  AppendInteger(out, generation_);
  out += " R";
}

void TPDFName::AppendSerialized(std::string& out) {
  out += '/';
  for (char c : text_) {
    auto byte = static_cast<unsigned char>(c);
    if (NeedsNameEscape(byte)) {
      out += '#';
      AppendHexByte(out, byte);
    } else {
      out += c;
    }
  }
}

void TPDFString::AppendSerialized(std::string& out) {
  if (hex_) {
    // Sized once and filled in place: hex strings can be megabytes long.
    const size_t start = out.size();
    out.resize(start + 2 * bytes_.size() + 2);
    char* digit = out.data() + start;
    *digit++ = '<';
    for (char c : bytes_) {
      const auto byte = static_cast<unsigned char>(c);
      *digit++ = kUpperHex[byte >> 4];
      *digit++ = kUpperHex[byte & 0x0F];
    }
    *digit = '>';
    return;
  }
  out += '(';
  for (char c : bytes_) {
    char escape = LiteralEscape(c);
    if (escape != 0) {
      out += '\\';
      out += escape;
    } else {
      out += c;
    }
  }
  out += ')';
}

void TPDFArray::AppendSerialized(std::string& out) {
  size_t lineStart = out.size();
  out += "[ ";
  for (TPDFObject* item : items_) {
    if (item != nullptr) item->AppendSerialized(out);
    if (out.back() != '\n') out += ' ';
    if (out.size() - lineStart > kArrayLineLength) {
      out += '\n';
      lineStart = out.size();
    }
  }
  out += ']';
}

void TPDFDictionary::AppendSerialized(std::string& out) {
  out += "<<\n";
  for (auto& [key, value] : entries_) {
    size_t entryStart = out.size();
    try {
      if (key != nullptr) key->AppendSerialized(out);
      out += ' ';
      if (value != nullptr) value->AppendSerialized(out);
    } catch (const std::exception&) {
      // A comment line keeps the output readable PDF; only this entry is lost.
      out.resize(entryStart);
      out += "% bug \n";
    }
    if (out.back() != '\n') out += '\n';
  }
  out += ">>\n";
}

void TPDFStream::AppendSerialized(std::string& out) {
  dictionary_->AppendSerialized(out);
  out += "stream\n";
  out += RawDataView();
  out += "\nendstream";
}

}  // namespace ostrinel
