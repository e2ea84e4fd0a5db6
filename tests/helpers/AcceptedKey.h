#pragma once

// A document that reads as encrypted with 40-bit RC4 and whose password was
// accepted, without an /Encrypt dictionary: what the security handler leaves
// behind, set directly so that tests of the object layer control the key.

#include <string>

#include "crypto/VovovODERC4.h"
#include "document/VovovODEDocument.h"
#include "helpers/HexBytes.h"

namespace ostrinel::test {

inline void AcceptKey(TPDFDocument& doc) {
  doc.Encryption.Encrypted = true;
  doc.Encryption.EncryptionRead = true;
  doc.Encryption.EncryptVersion = 1;
  doc.Encryption.EncryptRevision = 2;
  doc.Encryption.KeyLengthBits = 40;
  doc.CipherKind = 0;
  doc.EncryptionKey = std::string("\x11\x22\x33\x44\x55");
  doc.AcceptedPassword = std::string("!");
}

// plain as object number stores it in such a document.
inline std::string Sealed(int32_t number, const std::string& plain) {
  TPDFDocument doc;
  AcceptKey(doc);
  return ostrinel::RC4Crypt(doc.GetObjectKey(number, 0), plain);
}

// Sealed as a hexadecimal string object, "<...>".
inline std::string SealedHex(int32_t number, const std::string& plain) {
  std::string text(1, '<');
  text.append(ToHex(Sealed(number, plain)));
  text.push_back('>');
  return text;
}

}  // namespace ostrinel::test
