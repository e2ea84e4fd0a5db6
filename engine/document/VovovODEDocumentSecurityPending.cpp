// TEMPORARY: stand-ins for the standard security handler until its own file
// (VovovODEDocumentSecurity.cpp) joins this branch; delete this file then.
// They are weak, so the real definitions take precedence wherever both are
// linked. Until then every document reads as not encrypted.
#include "document/VovovODEDocument.h"

#define OSTRINEL_PENDING __attribute__((weak))

OSTRINEL_PENDING int TPDFDocument::GetEncryptionState() {
  return 0;
}
OSTRINEL_PENDING void TPDFDocument::ReadEncryptDictionary() {}
OSTRINEL_PENDING void TPDFDocument::SetPermissions(int32_t p) {
  PermissionBits = static_cast<uint32_t>(p);
}
OSTRINEL_PENDING TPDFArray* TPDFDocument::GetDocumentID() {
  return nullptr;
}
OSTRINEL_PENDING bool TPDFDocument::DeriveKeys(const std::string&, std::string&, std::string&,
                                               std::string&) {
  return false;
}
OSTRINEL_PENDING bool TPDFDocument::CheckUserPassword(const std::string& password) {
  return password.empty();
}
OSTRINEL_PENDING bool TPDFDocument::CheckOwnerPassword(const std::string& password) {
  return password.empty();
}
OSTRINEL_PENDING void TPDFDocument::SetPassword(const std::string& password) {
  AcceptedPassword = password.empty() ? "!" : "";
}
OSTRINEL_PENDING std::string TPDFDocument::GetObjectKey(int32_t, int32_t) {
  return std::string();
}
OSTRINEL_PENDING void TPDFDocument::EncryptObjectTree(const std::string&, TPDFObject*) {}
OSTRINEL_PENDING void TPDFDocument::DecryptObjectTree(const std::string&, TPDFObject*) {}
