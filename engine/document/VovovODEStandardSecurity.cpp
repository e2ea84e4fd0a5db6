/*
 * Derives RC4 document keys from passwords, builds and checks the O and U values, and makes the
 * keys of single objects. Both password checks meet in ComputeEncryptionKey: the owner path
 * decrypts O into the padded user password, then takes the user path with it. The functions share
 * no state, so Revision and KeyBytes must be the same through a whole derivation: they set the
 * number of passes and the key length.
 */
#include "document/VovovODEStandardSecurity.h"

#include <algorithm>

#include "crypto/VovovODEMD5.h"
#include "crypto/VovovODERC4.h"

namespace ostrinel {
namespace {

constexpr size_t kPaddedPasswordSize = 32;
constexpr size_t kDigestSize = 16;
// Revision 3 and later strengthen the key with 50 extra MD5 passes and the
// U and O values with 19 extra RC4 passes.
constexpr int kKeyRehashRounds = 50;
constexpr int kExtraRC4Passes = 19;

std::string MD5(std::string_view bytes) {
  return DigestBytes(MD5Digest(bytes));
}

size_t ClampKeyBytes(size_t keyBytes) {
  // A length of 0 becomes 5 and 32 becomes 16, so the cuts to n bytes stay within a 16-byte
  // digest.
  return std::clamp(keyBytes, kMinKeyBytes, kMaxKeyBytes);
}

// Appends value as `count` bytes, low-order byte first.
void AppendLowBytesFirst(std::string& out, uint32_t value, int count) {
  // For example 0xFFFFFFD4 with count 4 appends D4 FF FF FF.
  for (int i = 0; i < count; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string XorEachByte(std::string_view key, int value) {
  std::string result(key);
  for (char& c : result) c = static_cast<char>(c ^ value);
  return result;
}

// RC4 under key XOR 1, key XOR 2, ... key XOR 19, in that order.
std::string RC4PassesUp(std::string_view key, std::string data) {
  for (int i = 1; i <= kExtraRC4Passes; ++i) data = RC4Crypt(XorEachByte(key, i), data);
  return data;
}

// RC4 under key XOR 19 down to key XOR 0, undoing RC4PassesUp and the first
// pass under the key itself.
std::string RC4PassesDown(std::string_view key, std::string data) {
  // RC4 XORs the data with a keystream, so the same call that encrypts also decrypts; i from 19 to
  // 0 makes 20 passes.
  for (int i = kExtraRC4Passes; i >= 0; --i) data = RC4Crypt(XorEachByte(key, i), data);
  return data;
}

}  // namespace

std::string PadPassword(std::string_view password) {
  std::string padded(password.substr(0, kPaddedPasswordSize));
  // An 8-byte password takes the first 24 padding bytes, an empty one all 32. Input already 32
  // bytes long comes back unchanged.
  padded.append(PasswordPadding.substr(0, kPaddedPasswordSize - padded.size()));
  return padded;
}

std::string ComputeEncryptionKey(std::string_view password, const TStandardSecurityInputs& in) {
  const size_t n = ClampKeyBytes(in.KeyBytes);
  std::string input = PadPassword(password);
  // The digest depends on this order: padded password, O, permissions, document ID, then the
  // optional marker.
  input += in.OwnerEntry;
  AppendLowBytesFirst(input, in.Permissions, 4);
  input += in.DocumentId;
  if (in.Revision >= 4 && !in.EncryptMetadata) AppendLowBytesFirst(input, 0xFFFFFFFFu, 4);
  std::string digest = MD5(input);
  if (in.Revision >= 3) {
    // Each pass yields 16 bytes again, of which the next reads only n.
    for (int i = 0; i < kKeyRehashRounds; ++i) digest = MD5(std::string_view(digest).substr(0, n));
  }
  return digest.substr(0, n);
}

std::string ComputeOwnerKey(std::string_view ownerPassword, int32_t revision, size_t keyBytes) {
  const size_t n = ClampKeyBytes(keyBytes);
  // Like Algorithm 2, the re-hashes take only the first n bytes: qpdf, MuPDF
  // and Poppler all do so, and they differ from hashing all 16 bytes only for
  // keys shorter than 128 bits.
  std::string digest = MD5(PadPassword(ownerPassword));
  if (revision >= 3) {
    for (int i = 0; i < kKeyRehashRounds; ++i) digest = MD5(std::string_view(digest).substr(0, n));
  }
  return digest.substr(0, n);
}

std::string ComputeOValue(std::string_view ownerPassword, std::string_view userPassword,
                          int32_t revision, size_t keyBytes) {
  const std::string key =
      ComputeOwnerKey(ownerPassword.empty() ? userPassword : ownerPassword, revision, keyBytes);
  std::string value = RC4Crypt(key, PadPassword(userPassword));
  // With the pass above this makes 20. RC4 keeps the length, so the value stays 32 bytes.
  return revision >= 3 ? RC4PassesUp(key, value) : value;
}

std::string ComputeUValueR2(std::string_view documentKey) {
  return RC4Crypt(documentKey, PasswordPadding);
}

std::string ComputeUValueR3(std::string_view documentKey, std::string_view documentId) {
  std::string input(PasswordPadding);
  input += documentId;
  std::string value = RC4PassesUp(documentKey, RC4Crypt(documentKey, MD5(input)));
  return value + std::string(kDigestSize, '\0');
}

bool UValueMatches(std::string_view computed, std::string_view userEntry, int32_t revision) {
  if (revision <= 2) return computed == userEntry;
  // A U entry shorter than 16 bytes is a mismatch, never compared by a shorter prefix.
  return userEntry.size() >= kDigestSize && computed.size() >= kDigestSize &&
         computed.substr(0, kDigestSize) == userEntry.substr(0, kDigestSize);
}

std::string AuthenticateUserPassword(std::string_view password, const TStandardSecurityInputs& in) {
  std::string key = ComputeEncryptionKey(password, in);
  std::string value = in.Revision <= 2 ? ComputeUValueR2(key) : ComputeUValueR3(key, in.DocumentId);
  // A wrong password also yields a key; only the comparison tells them apart. A real key has at
  // least 5 bytes, so empty can only mean failure.
  return UValueMatches(value, in.UserEntry, in.Revision) ? key : std::string();
}

std::string RecoverUserPasswordFromOwner(std::string_view ownerKey, std::string_view ownerEntry,
                                         int32_t revision) {
  if (revision <= 2) return RC4Crypt(ownerKey, ownerEntry);
  return RC4PassesDown(ownerKey, std::string(ownerEntry));
}

std::string AuthenticateOwnerPassword(std::string_view password,
                                      const TStandardSecurityInputs& in) {
  const std::string ownerKey = ComputeOwnerKey(password, in.Revision, in.KeyBytes);
  // The recovered password goes in with its padding on, since PadPassword leaves 32 bytes as they
  // are. A wrong owner password recovers other bytes, which then fail the U comparison.
  return AuthenticateUserPassword(
      RecoverUserPasswordFromOwner(ownerKey, in.OwnerEntry, in.Revision), in);
}

std::string ComputeObjectKey(std::string_view documentKey, int32_t objectNumber, int32_t generation,
                             bool aes) {
  std::string input(documentKey);
  // Object 258 gives 02 01 00; bits above the low 24 are dropped.
  AppendLowBytesFirst(input, static_cast<uint32_t>(objectNumber), 3);
  AppendLowBytesFirst(input, static_cast<uint32_t>(generation), 2);
  if (aes) input += "sAlT";
  // A 5-byte document key gives a 10-byte object key; a 16-byte one would give 21 and is held to
  // the digest's 16.
  return MD5(input).substr(0, std::min(documentKey.size() + 5, kDigestSize));
}

}  // namespace ostrinel
