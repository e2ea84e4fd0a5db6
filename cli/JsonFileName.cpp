/*
 * Turns a file name of arbitrary bytes into JSON members, adding the exact bytes in base64 when
 * the readable form had to replace some.
 */
#include "JsonFileName.h"

#include "Base64.h"
#include "JsonString.h"
#include "Utf8.h"

namespace ostrinel {

std::string ReadableFileName(std::string_view name) {
  std::string readable;
  readable.reserve(name.size());
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = Utf8SequenceAt(name.substr(at));
    if (length == 0) {
      AppendUtf8(readable, kReplacementCharacter);
      // Skipping one byte only lets a valid sequence right after a bad byte survive: a, 0xFF, b
      // gives a, U+FFFD, b.
      at += 1;
    } else {
      readable.append(name.substr(at, length));
      at += length;
    }
  }
  return readable;
}

std::string JsonFileMembers(std::string_view name, std::string_view separator) {
  std::string members = "\"file\": " + JsonString(ReadableFileName(name));
  if (!IsValidUtf8(name)) {
    members.append(separator);
    members += "\"file_bytes\": " + JsonString(Base64(name));
  }
  return members;
}

}  // namespace ostrinel
