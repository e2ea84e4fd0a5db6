/*
 * Checks password validation, file keys and permissions for encryption revisions 5 and 6 against
 * two dictionaries whose keys are known. InputsOf turns a vector's hex text into the one inputs
 * struct that these calls share. The tests then change or shorten single fields to see the calls
 * refuse. Password preparation is tested apart, as it needs no dictionary.
 */
#include "document/VovovODEStandardSecurityAES256.h"

#include <gtest/gtest.h>

#include "helpers/HexBytes.h"

namespace ostrinel {
namespace {

using test::FromHex;
using test::ToHex;

// Encrypt dictionaries qpdf 11 wrote (P -4, metadata encrypted), with the
// file key qpdf --show-encryption-key gives for them.
struct Vector {
  const char* label;
  int32_t revision;
  // Hex text. o and u hold 48 bytes each: a 32-byte hash, an 8-byte salt for validation and an
  // 8-byte salt for the key. oe and ue hold 32 bytes, perms 16.
  const char* o;
  const char* u;
  const char* oe;
  const char* ue;
  const char* perms;
  const char* user;
  const char* owner;
  const char* fileKey;
};
const Vector kVectors[] = {
    {"R6, user secret, owner owner", 6,
     "347c0deec89b1be3e8c974d484db7f0b26f3d792b16325db95dd23791be5d0707ecae9ddec148f519bb0675c3ff498a1",
     "4e7e83fe4ef4ab922943278930b6f6edcef7ffdae9165f08bef765eefe54a277f7bb20e1dea28916f51adfab3aa7582a",
     "a94840b8d69711317297061458fbc3dff7a6936330d432c06674a30d2cf87539",
     "d65ee7d34ccc47912282c626f3e92f18e5266fd748aa3cced66d138a34f6f5ee",
     "9f5eea1a65456bc0be75159cb7d2f479", "secret", "owner",
     "b3fe5c90ea640eabd5c2456f78e2a7db9d5b7b7cee33e8e759f5dd30d43a1a3a"},
    {"R5, empty user password, owner owner", 5,
     "be324abe8f216ca85e0b6c771797777f9a05dd365a8069166214130867388a8b93a5f47c55d58fdace1570fd39985b9c",
     "4b79274ac3d43c08a91f17e6af9115b29ac6491ca05eb16ecf231033f147654d660d67b57f9436e6144becad9a0250b6",
     "16df607092c4f7ed99d4859007c021d33ec6d72ae458cd1bde99b7bf955d22e3",
     "3577a9985d7e0f8242b3b506dd9165cfe4db0c8dcbfa08e856d06547f94cdac0",
     "1f88c06c4b28560ef41a352c67475173", "", "owner",
     "54340dc37dfeb1d2b6d0b626e278a304508a7643fffa987d2aa78df0ab0e3a83"},
};

TAES256SecurityInputs InputsOf(const Vector& v) {
  TAES256SecurityInputs in;
  in.Revision = v.revision;
  in.OwnerEntry = FromHex(v.o);
  in.UserEntry = FromHex(v.u);
  in.OwnerKeyEntry = FromHex(v.oe);
  in.UserKeyEntry = FromHex(v.ue);
  in.PermsEntry = FromHex(v.perms);
  // As 32 unsigned bits, -4 is 0xFFFFFFFC. EncryptMetadata isn't set and keeps its default, which
  // has to be true for the vectors to match.
  in.Permissions = static_cast<uint32_t>(-4);
  return in;
}

// Algorithm 2.A through both branches, 2.B (R6) and the SHA-256 hash (R5),
// Algorithms 11, 12 and 13, against keys qpdf computed.
TEST(StandardSecurityAES256, FileKeysOfUserAndOwnerPasswords) {
  for (size_t i = 0; i < std::size(kVectors); ++i) {
    const Vector& v = kVectors[i];
    const TAES256SecurityInputs in = InputsOf(v);
    SCOPED_TRACE(std::string("row ") + std::to_string(i) + " " + v.label);
    ASSERT_TRUE(HasAES256Entries(in));
    // User and owner passwords unwrap separate copies of the key, from UserKeyEntry and
    // OwnerKeyEntry, so both must give the same bytes.
    EXPECT_EQ(ToHex(ComputeFileKeyFromUserAES256(v.user, in)), v.fileKey);
    EXPECT_EQ(ToHex(ComputeFileKeyFromOwnerAES256(v.owner, in)), v.fileKey);
    EXPECT_TRUE(ValidateUserPasswordAES256(v.user, in));
    // Each password is valid only in its own role, though either one leads to the key.
    EXPECT_FALSE(ValidateUserPasswordAES256(v.owner, in));
    EXPECT_FALSE(ValidateOwnerPasswordAES256(v.user, in));
    // Refusal is an empty string, not an error, so a caller has to test for it before using the
    // key.
    EXPECT_EQ(ComputeFileKeyFromUserAES256("wrong", in), "");
    EXPECT_EQ(ComputeFileKeyFromOwnerAES256("wrong", in), "");
    const std::string key = FromHex(v.fileKey);
    EXPECT_TRUE(PermsMatch(key, in));
    // Each change starts from the unchanged inputs, so a refusal has a single cause.
    TAES256SecurityInputs changed = in;
    changed.Permissions = static_cast<uint32_t>(-3904);
    EXPECT_FALSE(PermsMatch(key, changed)) << "another /P";
    changed = in;
    changed.EncryptMetadata = false;
    EXPECT_FALSE(PermsMatch(key, changed)) << "another /EncryptMetadata";
  }
}

// Entries too short for the checks make the encryption unusable, and no
// password opens it; nothing is read past their ends.
TEST(StandardSecurityAES256, ShortEntriesAcceptNoPassword) {
  TAES256SecurityInputs in = InputsOf(kVectors[0]);
  // Pointers into in, so that shortening an entry changes the inputs the calls receive. PermsEntry
  // is left out because it plays no part in finding the key; it is tested below.
  for (std::string* entry : {&in.OwnerEntry, &in.UserEntry, &in.OwnerKeyEntry, &in.UserKeyEntry}) {
    const std::string kept = *entry;
    // One byte too few is enough to refuse. The right passwords are used, so the length is the
    // only reason, and the entry is restored before the next one is cut.
    entry->resize(entry->size() - 1);
    EXPECT_FALSE(HasAES256Entries(in));
    EXPECT_EQ(ComputeFileKeyFromUserAES256("secret", in), "");
    EXPECT_EQ(ComputeFileKeyFromOwnerAES256("owner", in), "");
    *entry = kept;
  }
  // Even the right file key must not match an entry shorter than its 16 bytes.
  in.PermsEntry = "short";
  EXPECT_FALSE(PermsMatch(FromHex(kVectors[0].fileKey), in));
}

// SASLprep as revisions 5 and 6 take passwords, and the cut to 127 bytes.
TEST(StandardSecurityAES256, PasswordsArePreparedAndCut) {
  struct Case {
    const char* label;
    std::string given;
    std::string prepared;
  };
  // Literals such as "a\xC2\xA0" "b" are split because a hex escape takes in every hex digit that
  // follows, and b is one. In the last row 126 + 2 = 128 bytes are over the limit; a cut at 127
  // would leave half of the two-byte character, so 126 remain.
  const Case cases[] = {
      {"ASCII stays", "secret", "secret"},
      {"composed stays", "p\xC3\xA4ssw\xC3\xB6rd", "p\xC3\xA4ssw\xC3\xB6rd"},
      {"decomposed is composed (NFKC)", "pa\xCC\x88ssw\xC3\xB6rd", "p\xC3\xA4ssw\xC3\xB6rd"},
      {"compatibility form folded", "\xEF\xAC\x81x", "fix"},  // U+FB01 ligature fi
      {"non-ASCII space is a space", "a\xC2\xA0" "b", "a b"},
      {"soft hyphen dropped", "a\xC2\xAD" "b", "ab"},
      {"not UTF-8 stays as given", "\xFF\xFE", "\xFF\xFE"},
      {"prohibited control stays as given", std::string("a\x07" "b"), std::string("a\x07" "b")},
      {"cut to 127 bytes", std::string(130, 'x'), std::string(127, 'x')},
      {"cut never splits a character", std::string(126, 'x') + "\xC3\xA4",
       std::string(126, 'x')},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(PrepareAES256Password(cases[i].given), cases[i].prepared)
        << "row " << i << " (" << cases[i].label << ")";
  }
}

}  // namespace
}  // namespace ostrinel
