// The standard security handler of TPDFDocument: reading /Encrypt, password
// tests and the encryption of object trees. The key derivation itself lives
// in VovovODEStandardSecurity.cpp.
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "crypto/VovovODEAES.h"
#include "crypto/VovovODEAES256.h"
#include "crypto/VovovODEMD5.h"
#include "crypto/VovovODERC4.h"
#include "document/VovovODEDocument.h"
#include "document/VovovODEStandardSecurity.h"
#include "document/VovovODEStandardSecurityAES256.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEDateTime.h"
#include "support/VovovODENumberFormat.h"
#include "support/VovovODEPDFDocEncoding.h"
#include "support/VovovODEUnicode.h"

namespace ostrinel {
namespace {

// Nesting deeper than the parser ever builds; a tree made in memory that goes
// further is left alone below this depth instead of exhausting the stack.
constexpr int kMaxObjectTreeDepth = 500;

constexpr int32_t kKeyBitsPerByte = 8;
// AES-128 always takes a 16-byte key, whatever /Length says.
constexpr int32_t kAESKeyBits = 128;
// The key length the standard assumes when /Length is missing.
constexpr int32_t kDefaultKeyBits = 40;
// AES-256 keys, whatever /Length says.
constexpr int32_t kAES256KeyBits = 256;
// CipherKind values.
constexpr uint8_t kCipherAES128 = 2;
constexpr uint8_t kCipherAES256 = 3;

constexpr char kPermsMismatchNote[] =
    "warning: the encryption's /Perms does not match its /P; the permissions of /P are kept";

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The entry's integer when it is a number written in place (a reference is
// not followed), else 0.
int64_t DirectInteger(const TPDFDictionary* dict, const std::string& key) {
  auto* number = PDFCast<TPDFNumeric>(dict->GetValue(key));
  return number != nullptr ? number->GetInteger() : 0;
}

bool HasDirectNumber(const TPDFDictionary* dict, const std::string& key) {
  return PDFCast<TPDFNumeric>(dict->GetValue(key)) != nullptr;
}

std::string DirectName(const TPDFDictionary* dict, const std::string& key) {
  auto* name = PDFCast<TPDFName>(dict->GetValue(key));
  return name != nullptr ? name->GetName() : std::string();
}

std::string DirectBytes(const TPDFDictionary* dict, const std::string& key) {
  auto* bytes = PDFCast<TPDFString>(dict->GetValue(key));
  return bytes != nullptr ? bytes->GetBytes() : std::string();
}

// The "StdCF" crypt filter of a V4 dictionary when both /StrF and /StmF name
// it, else nil.
TPDFDictionary* StandardCryptFilter(const TPDFDictionary* encrypt) {
  if (DirectName(encrypt, "StrF") != "StdCF" || DirectName(encrypt, "StmF") != "StdCF") {
    return nullptr;
  }
  // Some writers make the crypt filter dictionaries indirect objects.
  auto* filters = PDFCast<TPDFDictionary>(encrypt->GetValue("CF", true));
  return filters != nullptr ? PDFCast<TPDFDictionary>(filters->GetValue("StdCF", true)) : nullptr;
}

// For V4 and V5: the StdCF crypt filter's method and key length, and whether
// the document's metadata is encrypted, into record. V4 takes the methods V2
// and AESV2, V5 only AESV3. False when the filter is not supported.
bool ReadCryptFilter(const TPDFDictionary* encrypt, int32_t version, TPDFEncryption& record) {
  const TPDFDictionary* filter = StandardCryptFilter(encrypt);
  if (filter == nullptr) return false;
  const std::string method = DirectName(filter, "CFM");
  auto* encryptMetadata = PDFCast<TPDFBoolean>(encrypt->GetValue("EncryptMetadata"));
  record.EncryptMetadata = encryptMetadata == nullptr || encryptMetadata->GetBoolean();
  if (version == 5) {
    record.UsesAESV3 = method == "AESV3";
    record.KeyLengthBits = kAES256KeyBits;
    return record.UsesAESV3;
  }
  if (method != "AESV2" && method != "V2") return false;
  const bool aes = method == "AESV2";
  if (HasDirectNumber(filter, "Length")) {
    record.KeyLengthBits = ClampToInt32(DirectInteger(filter, "Length") * kKeyBitsPerByte);
  } else if (!aes && HasDirectNumber(encrypt, "Length")) {
    // Writers that leave the crypt filter's length out mean the document's.
    record.KeyLengthBits = ClampToInt32(DirectInteger(encrypt, "Length"));
  } else {
    record.KeyLengthBits = aes ? kAESKeyBits : kDefaultKeyBits;
  }
  record.UsesAESV2 = aes;
  return true;
}

// For V5: the wrapped keys and /Perms into record. False when an entry is too
// short for the key checks, which makes the encryption unsupported.
bool ReadAES256Entries(const TPDFDictionary* encrypt, TPDFEncryption& record) {
  record.OwnerKeyEntry = DirectBytes(encrypt, "OE");
  record.UserKeyEntry = DirectBytes(encrypt, "UE");
  record.PermsEntry = DirectBytes(encrypt, "Perms");
  TAES256SecurityInputs in;
  in.Revision = ClampToInt32(DirectInteger(encrypt, "R"));
  in.OwnerEntry = DirectBytes(encrypt, "O");
  in.UserEntry = DirectBytes(encrypt, "U");
  in.OwnerKeyEntry = record.OwnerKeyEntry;
  in.UserKeyEntry = record.UserKeyEntry;
  return HasAES256Entries(in);
}

TAES256SecurityInputs AES256Inputs(const TPDFEncryption& record, uint32_t permissions) {
  TAES256SecurityInputs in;
  in.Revision = record.EncryptRevision;
  in.OwnerEntry = record.OwnerEntry;
  in.UserEntry = record.UserEntry;
  in.OwnerKeyEntry = record.OwnerKeyEntry;
  in.UserKeyEntry = record.UserKeyEntry;
  in.PermsEntry = record.PermsEntry;
  in.Permissions = permissions;
  in.EncryptMetadata = record.EncryptMetadata;
  return in;
}

// Revisions 2 to 4 hash the password in PDFDocEncoding. A password given as
// UTF-8 whose every character has a code there is taken in that encoding;
// any other password (ASCII included, which both encodings share) is taken
// byte for byte.
std::string PasswordBytesR2to4(const std::string& password) {
  std::u16string wide;
  if (!Utf8ToUtf16(password, TVovovODEUtf16Form::Machine, TVovovODEBomHandling::Keep,
                   TVovovODEErrorHandling::Stop, wide)) {
    return password;
  }
  std::string bytes;
  for (char16_t ch : wide) {
    const int code = FindCodeForChar(ch);
    if (code < 0) return password;
    bytes += static_cast<char>(code);
  }
  return bytes;
}

// The key length n in bytes as the published algorithm takes it: 5 for
// revision 2 and /Length / 8 otherwise; a length that is not a multiple of 8
// from 40 to 128 (also a missing one, 0) gives 16 bytes.
size_t DocumentKeyBytes(const TPDFEncryption& record, bool aes) {
  if (aes) return kMaxKeyBytes;
  if (record.EncryptRevision <= 2) return kMinKeyBytes;
  const int32_t bits = record.KeyLengthBits;
  if (bits % kKeyBitsPerByte != 0 || bits < static_cast<int32_t>(kMinKeyBytes) * kKeyBitsPerByte ||
      bits > static_cast<int32_t>(kMaxKeyBytes) * kKeyBitsPerByte) {
    return kMaxKeyBytes;
  }
  return static_cast<size_t>(bits / kKeyBitsPerByte);
}

// The first element of the trailer's /ID as key derivation reads it. A file
// without a usable /ID was encrypted with empty bytes in its place, as other
// readers assume; making up an ID here would lock its own key out.
std::string FirstDocumentIdBytes(const TPDFDictionary* trailer) {
  auto* ids = PDFCast<TPDFArray>(trailer->GetValue("ID", true));
  if (ids == nullptr) return {};
  auto* first = PDFCast<TPDFString>(ids->GetItem(0));
  return first != nullptr ? first->GetBytes() : std::string();
}

// 3 for AES-256, 2 for AES-128, else 1 for any key length but 40 bits, else 0.
uint8_t CipherKindOf(const TPDFEncryption& record) {
  if (record.UsesAESV3) return kCipherAES256;
  if (record.UsesAESV2) return kCipherAES128;
  return record.KeyLengthBits != kDefaultKeyBits ? 1 : 0;
}

// One pass of encryption or decryption over an object tree under one key.
struct TTreeCipher {
  std::string Key;
  // kCipherAES128, kCipherAES256, or anything else for RC4.
  uint8_t Kind = 0;
  bool Encrypt = false;
  // Streams of /Type /Metadata keep their data as it is.
  bool SkipMetadata = false;

  std::string Apply(const std::string& data) const {
    if (Kind != kCipherAES128 && Kind != kCipherAES256) return RC4Crypt(Key, data);
    if (!Encrypt) return Kind == kCipherAES256 ? AES256Decrypt(Key, data) : AESDecrypt(Key, data);
    std::string sealed = Kind == kCipherAES256 ? AES256Encrypt(Key, data) : AESEncrypt(Key, data);
    // Without an IV the data cannot be sealed; writing it plain would leave
    // a file that no reader decrypts, so the save must fail instead.
    if (sealed.empty()) throw std::runtime_error("secure random source failed");
    return sealed;
  }

  void Walk(TPDFObject* obj, int depth) const {
    if (obj == nullptr || depth > kMaxObjectTreeDepth) return;
    if (auto* dict = PDFCast<TPDFDictionary>(obj)) {
      TPDFName* key = nullptr;
      TPDFObject* value = nullptr;
      for (int i = 0; dict->GetEntry(i, key, value); ++i) Walk(value, depth + 1);
    } else if (auto* array = PDFCast<TPDFArray>(obj)) {
      for (int i = 0; i < array->Count(); ++i) Walk(array->GetItem(i), depth + 1);
    } else if (auto* text = PDFCast<TPDFString>(obj)) {
      text->SetBytes(Apply(text->GetBytes()));
    } else if (auto* stream = PDFCast<TPDFStream>(obj)) {
      TPDFDictionary* dict = stream->GetDictionary();
      if (!SkipMetadata || dict->GetTypeName() != "Metadata") {
        stream->SetRawData(Apply(stream->GetRawData()));
      }
      Walk(dict, depth + 1);
    }
  }
};

}  // namespace

int TPDFDocument::GetEncryptionState() {
  if (!Encryption.EncryptionRead) ReadEncryptDictionary();
  if (!Encryption.Encrypted) return 0;
  return Encryption.EncryptVersion != 0 ? 1 : 2;
}

void TPDFDocument::ReadEncryptDictionary() {
  Encryption = TPDFEncryption();
  Encryption.EncryptionRead = true;
  if (Trailer == nullptr || Trailer->GetValue("Encrypt") == nullptr) return;
  Encryption.Encrypted = true;
  auto* encrypt = PDFCast<TPDFDictionary>(Trailer->GetValue("Encrypt", true));
  if (encrypt == nullptr) return;

  const int32_t version = ClampToInt32(DirectInteger(encrypt, "V"));
  const int32_t revision = ClampToInt32(DirectInteger(encrypt, "R"));
  // /P is a 32-bit field; writers store it signed or unsigned, and its low 32
  // bits mean the same either way.
  const auto permissions = static_cast<int32_t>(static_cast<uint32_t>(DirectInteger(encrypt, "P")));
  const bool standard = DirectName(encrypt, "Filter") == "Standard";
  bool supported = false;
  if (standard && (version == 1 || version == 2) && (revision == 2 || revision == 3)) {
    supported = true;
    Encryption.KeyLengthBits =
        version == 2 ? ClampToInt32(DirectInteger(encrypt, "Length")) : kDefaultKeyBits;
  } else if (standard && version == 4 && revision == 4) {
    supported = ReadCryptFilter(encrypt, version, Encryption);
    if (supported && Encryption.UsesAESV2) CipherKind = kCipherAES128;
  } else if (standard && version == 5 && (revision == 5 || revision == 6)) {
    supported = ReadCryptFilter(encrypt, version, Encryption) && ReadAES256Entries(encrypt, Encryption);
    if (supported) CipherKind = kCipherAES256;
  }
  if (!supported) {
    Encryption.KeyLengthBits = 0;
    Encryption.UsesAESV3 = false;
  } else {
    Encryption.EncryptVersion = version;
    Encryption.EncryptRevision = revision;
    Encryption.OwnerEntry = DirectBytes(encrypt, "O");
    Encryption.UserEntry = DirectBytes(encrypt, "U");
    Encryption.PermissionsEntry = permissions;
  }
  SetPermissions(permissions);
}

void TPDFDocument::SetPermissions(int32_t p) {
  PermissionBits = static_cast<uint32_t>(p);
}

TPDFArray* TPDFDocument::GetDocumentID() {
  if (auto* ids = PDFCast<TPDFArray>(Trailer->GetValue("ID", true))) return ids;
  Trailer->DeleteKey("ID");
  const std::string seed = FloatToText(IdClock());
  TPDFString* id = Structure->MakeString(DigestBytes(MD5Digest(seed)), true);
  TPDFArray* ids = Structure->MakeArrayOf({id, id});
  Trailer->SetValue("ID", ids);
  return ids;
}

bool TPDFDocument::DeriveKeys(const std::string& password, std::string& ownerKey,
                              std::string& documentKey, std::string& userValue) {
  if (GetEncryptionState() != 1 || Encryption.UsesAESV3) return false;
  TStandardSecurityInputs in;
  in.Revision = Encryption.EncryptRevision;
  in.KeyBytes = DocumentKeyBytes(Encryption, Encryption.UsesAESV2);
  in.OwnerEntry = Encryption.OwnerEntry;
  in.UserEntry = Encryption.UserEntry;
  in.Permissions = PermissionBits;
  in.DocumentId = FirstDocumentIdBytes(Trailer);
  in.EncryptMetadata = Encryption.EncryptMetadata;
  ownerKey = ComputeOwnerKey(password, in.Revision, in.KeyBytes);
  documentKey = ComputeEncryptionKey(password, in);
  userValue =
      in.Revision <= 2 ? ComputeUValueR2(documentKey) : ComputeUValueR3(documentKey, in.DocumentId);
  return true;
}

bool TPDFDocument::CheckUserPassword(const std::string& password) {
  const int state = GetEncryptionState();
  if (state == 0) return password.empty();
  CipherKind = CipherKindOf(Encryption);
  if (Encryption.UsesAESV3) {
    std::string key = ComputeFileKeyFromUserAES256(PrepareAES256Password(password),
                                                   AES256Inputs(Encryption, PermissionBits));
    if (key.empty()) return false;
    ComputedKey = std::move(key);
    return true;
  }
  std::string ownerKey, documentKey, userValue;
  if (!DeriveKeys(PasswordBytesR2to4(password), ownerKey, documentKey, userValue)) return false;
  ComputedKey = documentKey;
  return UValueMatches(userValue, Encryption.UserEntry, Encryption.EncryptRevision);
}

// The user password recovered from /O is already in the bytes the
// derivation takes, so it goes straight to the key derivation core.
bool TPDFDocument::CheckOwnerPassword(const std::string& password) {
  const int state = GetEncryptionState();
  if (state == 0) return password.empty();
  CipherKind = CipherKindOf(Encryption);
  if (Encryption.UsesAESV3) {
    std::string key = ComputeFileKeyFromOwnerAES256(PrepareAES256Password(password),
                                                    AES256Inputs(Encryption, PermissionBits));
    if (key.empty()) return false;
    ComputedKey = std::move(key);
    return true;
  }
  std::string ownerKey, documentKey, userValue;
  if (!DeriveKeys(PasswordBytesR2to4(password), ownerKey, documentKey, userValue)) return false;
  const std::string userPassword =
      RecoverUserPasswordFromOwner(ownerKey, Encryption.OwnerEntry, Encryption.EncryptRevision);
  if (!DeriveKeys(userPassword, ownerKey, documentKey, userValue)) return false;
  ComputedKey = documentKey;
  return UValueMatches(userValue, Encryption.UserEntry, Encryption.EncryptRevision);
}

// An AES-256 file whose /Perms does not seal its /P still opens: the note
// tells of it, once per load.
void TPDFDocument::SetPassword(const std::string& password) {
  if (CheckUserPassword(password) || CheckOwnerPassword(password)) {
    AcceptedPassword = "!" + password;
    EncryptionKey = ComputedKey;
    if (Encryption.UsesAESV3 &&
        !PermsMatch(EncryptionKey, AES256Inputs(Encryption, PermissionBits)) &&
        std::find(LoadNotes.begin(), LoadNotes.end(), kPermsMismatchNote) == LoadNotes.end()) {
      LoadNotes.emplace_back(kPermsMismatchNote);
    }
  } else {
    AcceptedPassword.clear();
  }
}

// AES-256 uses the file key itself for every object.
std::string TPDFDocument::GetObjectKey(int32_t objectNumber, int32_t generation) {
  if (CipherKind == kCipherAES256) return EncryptionKey;
  return ComputeObjectKey(EncryptionKey, objectNumber, generation, CipherKind == kCipherAES128);
}

void TPDFDocument::EncryptObjectTree(const std::string& key, TPDFObject* obj) {
  const TTreeCipher cipher{key, CipherKind, true, !Encryption.EncryptMetadata};
  cipher.Walk(obj, 0);
}

void TPDFDocument::DecryptObjectTree(const std::string& key, TPDFObject* obj) {
  const uint8_t kind = Encryption.UsesAESV3   ? kCipherAES256
                       : Encryption.UsesAESV2 ? kCipherAES128
                                              : 0;
  const TTreeCipher cipher{key, kind, false, !Encryption.EncryptMetadata};
  cipher.Walk(obj, 0);
}

}  // namespace ostrinel
