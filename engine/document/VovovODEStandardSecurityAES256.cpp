#include "document/VovovODEStandardSecurityAES256.h"

#include "crypto/VovovODEAES256.h"
#include "crypto/VovovODESHA2.h"
#include "support/VovovODESASLprep.h"

namespace ostrinel {
namespace {

// Algorithm 2.B runs at least this many rounds, then goes on while the last
// byte of the round's data exceeds the round number less kRoundSlack. The
// byte is at most 255, so it ends by round 288.
constexpr int kMinHashRounds = 64;
constexpr int kRoundSlack = 32;
// The password, the hash and the user data are repeated this often as the
// data of one round.
constexpr int kRoundRepeats = 64;
// The first 16 bytes of a round's data, as a number modulo 3, choose the
// next digest.
constexpr size_t kSelectorBytes = 16;
// /O and /U: the hash, the validation salt, then the key salt.
constexpr size_t kValidationSaltAt = kAES256HashBytes;
constexpr size_t kKeySaltAt = kAES256HashBytes + kAES256SaltBytes;

std::string_view Part(std::string_view entry, size_t from, size_t count) {
  return entry.size() >= from + count ? entry.substr(from, count) : std::string_view();
}

std::string HashFor(int32_t revision, std::string_view password, std::string_view salt,
                    std::string_view userData) {
  return revision == 5 ? ComputeHashR5(password, salt, userData)
                       : ComputeHashR6(password, salt, userData);
}

// A UTF-8 text cut to at most limit bytes, never inside a character.
std::string CutUtf8(std::string text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t cut = limit;
  while (cut > 0 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text;
}

// The 32-byte key that wraps the file key in /OE or /UE: decrypted with
// AES-256-CBC, an IV of zeros and no padding.
std::string UnwrapFileKey(std::string_view intermediateKey, std::string_view wrapped) {
  return AESDecryptCBCNoPadding(intermediateKey, std::string(kAESBlockSize, '\0'), wrapped);
}

}  // namespace

bool HasAES256Entries(const TAES256SecurityInputs& in) {
  return (in.Revision == 5 || in.Revision == 6) && in.OwnerEntry.size() >= kAES256ValueBytes &&
         in.UserEntry.size() >= kAES256ValueBytes &&
         in.OwnerKeyEntry.size() >= kAES256WrappedKeyBytes &&
         in.UserKeyEntry.size() >= kAES256WrappedKeyBytes;
}

std::string PrepareAES256Password(std::string_view utf8Password) {
  std::string prepared;
  if (!SASLprep(utf8Password, &prepared)) prepared = std::string(utf8Password);
  return CutUtf8(std::move(prepared), kMaxAES256PasswordBytes);
}

std::string ComputeHashR5(std::string_view password, std::string_view salt,
                          std::string_view userData) {
  std::string input(password);
  input.append(salt).append(userData);
  return SHA256(input);
}

std::string ComputeHashR6(std::string_view password, std::string_view salt,
                          std::string_view userData) {
  std::string k = ComputeHashR5(password, salt, userData);
  for (int round = 1;; ++round) {
    std::string block(password);
    block.append(k).append(userData);
    std::string k1;
    k1.reserve(block.size() * kRoundRepeats);
    for (int i = 0; i < kRoundRepeats; ++i) k1 += block;
    // k1 is 64 copies of block, so its length is a multiple of 16.
    const std::string e = AESEncryptCBCNoPadding(std::string_view(k).substr(0, 16),
                                                 std::string_view(k).substr(16, 16), k1);
    if (e.size() < kSelectorBytes) return {};
    unsigned sum = 0;
    for (size_t i = 0; i < kSelectorBytes; ++i) sum += static_cast<uint8_t>(e[i]);
    switch (sum % 3) {
      case 0:
        k = SHA256(e);
        break;
      case 1:
        k = SHA384(e);
        break;
      default:
        k = SHA512(e);
        break;
    }
    if (round >= kMinHashRounds && static_cast<uint8_t>(e.back()) <= round - kRoundSlack) break;
  }
  return k.substr(0, kAES256HashBytes);
}

bool ValidateUserPasswordAES256(std::string_view password, const TAES256SecurityInputs& in) {
  if (!HasAES256Entries(in)) return false;
  const std::string_view salt = Part(in.UserEntry, kValidationSaltAt, kAES256SaltBytes);
  return HashFor(in.Revision, password, salt, {}) == Part(in.UserEntry, 0, kAES256HashBytes);
}

bool ValidateOwnerPasswordAES256(std::string_view password, const TAES256SecurityInputs& in) {
  if (!HasAES256Entries(in)) return false;
  const std::string_view salt = Part(in.OwnerEntry, kValidationSaltAt, kAES256SaltBytes);
  const std::string_view user = Part(in.UserEntry, 0, kAES256ValueBytes);
  return HashFor(in.Revision, password, salt, user) == Part(in.OwnerEntry, 0, kAES256HashBytes);
}

std::string ComputeFileKeyFromOwnerAES256(std::string_view password,
                                          const TAES256SecurityInputs& in) {
  if (!ValidateOwnerPasswordAES256(password, in)) return {};
  const std::string key =
      HashFor(in.Revision, password, Part(in.OwnerEntry, kKeySaltAt, kAES256SaltBytes),
              Part(in.UserEntry, 0, kAES256ValueBytes));
  return UnwrapFileKey(key, Part(in.OwnerKeyEntry, 0, kAES256WrappedKeyBytes));
}

std::string ComputeFileKeyFromUserAES256(std::string_view password,
                                         const TAES256SecurityInputs& in) {
  if (!ValidateUserPasswordAES256(password, in)) return {};
  const std::string key =
      HashFor(in.Revision, password, Part(in.UserEntry, kKeySaltAt, kAES256SaltBytes), {});
  return UnwrapFileKey(key, Part(in.UserKeyEntry, 0, kAES256WrappedKeyBytes));
}

bool PermsMatch(std::string_view fileKey, const TAES256SecurityInputs& in) {
  const std::string plain =
      AES256DecryptBlock(fileKey, Part(in.PermsEntry, 0, kAES256PermsBytes));
  if (plain.size() != kAES256PermsBytes || plain.substr(9, 3) != "adb") return false;
  uint32_t p = 0;
  for (int i = 3; i >= 0; --i) p = (p << 8) | static_cast<uint8_t>(plain[static_cast<size_t>(i)]);
  return p == in.Permissions && plain[8] == (in.EncryptMetadata ? 'T' : 'F');
}

}  // namespace ostrinel
