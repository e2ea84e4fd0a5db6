// Key derivation and checks of the PDF standard security handler for AES-256
// (V 5): revision 5 of Adobe's extension level 3 and revision 6 of ISO
// 32000-2, 7.6.4.3. Free functions over plain bytes, each named after the
// published algorithm it implements so it can be read beside the standard.
//
// Passwords reach these functions prepared (PrepareAES256Password): UTF-8
// after SASLprep, at most 127 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrinel {

// Passwords longer than this are cut to it (ISO 32000-2, 7.6.4.3.3, step a).
inline constexpr size_t kMaxAES256PasswordBytes = 127;
// Sizes of the entries of an AES-256 Encrypt dictionary: /O and /U hold a
// 32-byte hash, an 8-byte validation salt and an 8-byte key salt; /OE and
// /UE an encrypted 32-byte file key; /Perms one AES block.
inline constexpr size_t kAES256HashBytes = 32;
inline constexpr size_t kAES256SaltBytes = 8;
inline constexpr size_t kAES256ValueBytes = kAES256HashBytes + 2 * kAES256SaltBytes;
inline constexpr size_t kAES256WrappedKeyBytes = 32;
inline constexpr size_t kAES256PermsBytes = 16;

// What the Encrypt dictionary gives to AES-256 key derivation. The entries
// may be longer than their sizes above (some writers pad them); only the
// leading bytes count.
struct TAES256SecurityInputs {
  int32_t Revision = 6;         // R: 5 or 6
  std::string OwnerEntry;       // O, 48 bytes
  std::string UserEntry;        // U, 48 bytes
  std::string OwnerKeyEntry;    // OE, 32 bytes
  std::string UserKeyEntry;     // UE, 32 bytes
  std::string PermsEntry;       // Perms, 16 bytes
  uint32_t Permissions = 0;     // P as an unsigned 32-bit value
  bool EncryptMetadata = true;  // EncryptMetadata
};

// True when every entry is at least as long as the algorithms below need.
bool HasAES256Entries(const TAES256SecurityInputs& in);

// The password as revisions 5 and 6 hash it: SASLprep of the UTF-8 text (the
// text as given when it is not UTF-8 or the profile refuses it), cut to 127
// bytes without splitting a character.
std::string PrepareAES256Password(std::string_view utf8Password);

// Revision 5 (extension level 3, Algorithm 3.2a): SHA-256 of the password,
// the salt and the user data (the 48-byte U for owner checks, else nothing).
std::string ComputeHashR5(std::string_view password, std::string_view salt,
                          std::string_view userData);

// Algorithm 2.B (revision 6): 64 or more rounds of AES-128-CBC and
// SHA-256/384/512 started from the SHA-256 of the password, the salt and the
// user data. 32 bytes.
std::string ComputeHashR6(std::string_view password, std::string_view salt,
                          std::string_view userData);

// Algorithm 11: the password is the user password (compared against /U).
bool ValidateUserPasswordAES256(std::string_view password, const TAES256SecurityInputs& in);
// Algorithm 12: the password is the owner password (compared against /O).
bool ValidateOwnerPasswordAES256(std::string_view password, const TAES256SecurityInputs& in);

// Algorithm 2.A, the owner's and the user's branch: the 32-byte file key
// that /OE (/UE) wraps when password is the owner (user) password; empty
// when it is not.
std::string ComputeFileKeyFromOwnerAES256(std::string_view password,
                                          const TAES256SecurityInputs& in);
std::string ComputeFileKeyFromUserAES256(std::string_view password,
                                         const TAES256SecurityInputs& in);

// Algorithm 13: /Perms decrypted with the file key says "adb" in bytes 9 to
// 11, /P in bytes 0 to 3 (low byte first) and T or F in byte 8 as
// /EncryptMetadata does.
bool PermsMatch(std::string_view fileKey, const TAES256SecurityInputs& in);

}  // namespace ostrinel
