// Key derivation of the PDF standard security handler for revisions 2 to 4
// (RC4 and AES-128), as free functions over plain bytes and numbers. Each is
// named after the published algorithm it implements (ISO 32000-1, 7.6.3), so
// it can be read side by side with the standard.
//
// Key lengths: `keyBytes` is the document key length n in bytes; values
// outside 5..16 are clamped to that range. The standard fixes n at 5 for
// revision 2; the caller chooses n and passes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ostrinel {

// The 32 bytes appended to every password before hashing (Algorithm 2, step a).
inline constexpr std::string_view PasswordPadding{
    "\x28\xBF\x4E\x5E\x4E\x75\x8A\x41\x64\x00\x4E\x56\xFF\xFA\x01\x08"
    "\x2E\x2E\x00\xB6\xD0\x68\x3E\x80\x2F\x0C\xA9\xFE\x64\x53\x69\x7A",
    32};

// Smallest and largest document key, in bytes (40 and 128 bits).
inline constexpr size_t kMinKeyBytes = 5;
inline constexpr size_t kMaxKeyBytes = 16;

// What the Encrypt dictionary and the trailer give to key derivation.
struct TStandardSecurityInputs {
  int32_t Revision = 2;         // R: 2, 3 or 4
  size_t KeyBytes = 5;          // n
  std::string OwnerEntry;       // O, normally 32 bytes
  std::string UserEntry;        // U, normally 32 bytes
  uint32_t Permissions = 0;     // P as an unsigned 32-bit value
  std::string DocumentId;       // first element of the trailer's ID, may be empty
  bool EncryptMetadata = true;  // EncryptMetadata; matters for revision 4 only
};

// The first 32 bytes of password followed by PasswordPadding, cut to 32 bytes.
std::string PadPassword(std::string_view password);

// Algorithm 2: the document key (n bytes) for a user password.
std::string ComputeEncryptionKey(std::string_view password, const TStandardSecurityInputs& in);

// Algorithm 3, steps a to d: the RC4 key (n bytes) that encrypts the O value,
// made from the owner password. Revision 3 and later re-hash the first n
// bytes of the digest 50 times.
std::string ComputeOwnerKey(std::string_view ownerPassword, int32_t revision, size_t keyBytes);

// Algorithm 3 in full: the O value (32 bytes). An empty owner password uses
// the user password in its place.
std::string ComputeOValue(std::string_view ownerPassword, std::string_view userPassword,
                          int32_t revision, size_t keyBytes);

// Algorithm 4 (revision 2): PasswordPadding under the document key, 32 bytes.
std::string ComputeUValueR2(std::string_view documentKey);

// Algorithm 5 (revision 3 and later): the 16-byte hash of the padding and the
// document ID, encrypted 20 times with the key XOR 0..19, followed by 16 zero
// bytes (the standard leaves those bytes arbitrary).
std::string ComputeUValueR3(std::string_view documentKey, std::string_view documentId);

// Algorithm 6, the comparison: revision 2 compares the whole U value, later
// revisions the first 16 bytes (the rest is arbitrary padding).
bool UValueMatches(std::string_view computed, std::string_view userEntry, int32_t revision);

// Algorithm 6: the document key when password is the user password, else
// empty.
std::string AuthenticateUserPassword(std::string_view password, const TStandardSecurityInputs& in);

// Algorithm 7, step b: the padded user password (32 bytes) that the O value
// holds, decrypted with the owner key.
std::string RecoverUserPasswordFromOwner(std::string_view ownerKey, std::string_view ownerEntry,
                                         int32_t revision);

// Algorithm 7: the document key when password is the owner password, else
// empty.
std::string AuthenticateOwnerPassword(std::string_view password, const TStandardSecurityInputs& in);

// Algorithm 1: the key of one object's strings and streams: MD5 of the
// document key, the low 3 bytes of the object number and the low 2 bytes of
// the generation (low byte first), and "sAlT" for AES; its first n + 5
// bytes, at most 16.
std::string ComputeObjectKey(std::string_view documentKey, int32_t objectNumber, int32_t generation,
                             bool aes);

}  // namespace ostrinel
