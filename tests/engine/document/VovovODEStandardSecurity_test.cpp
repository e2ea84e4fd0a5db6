#include "document/VovovODEStandardSecurity.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "crypto/VovovODEMD5.h"
#include "crypto/VovovODERC4.h"
#include "helpers/HexBytes.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using test::FromHex;
using test::ToHex;

// One encrypted file as its Encrypt dictionary and trailer describe it, a
// password, and the document key that qpdf --show-encryption-key reports for
// that password (empty: the password must be refused).
struct KeyCase {
  const char* file;  // corpus file the values were read from
  int32_t revision;
  size_t keyBytes;
  const char* ownerHex;
  const char* userHex;
  int32_t permissions;
  std::string id0;
  bool encryptMetadata;
  const char* password;
  const char* keyHex;
};

TStandardSecurityInputs InputsOf(const KeyCase& c) {
  TStandardSecurityInputs in;
  in.Revision = c.revision;
  in.KeyBytes = c.keyBytes;
  in.OwnerEntry = FromHex(c.ownerHex);
  in.UserEntry = FromHex(c.userHex);
  in.Permissions = static_cast<uint32_t>(c.permissions);
  in.DocumentId = c.id0;
  in.EncryptMetadata = c.encryptMetadata;
  return in;
}

const std::string kQpdfId = FromHex("66d36a30a97e0f16f39955c6221e0c2a");
const std::string kPypdfId = FromHex("fce2fe96b7e142b4a0576f61e2e9c441");
const char kQpdfV4Owner[] = "36451bd39d753b7c1d10922c28e6665aa4f3353fb0348b536893e3b1db5c579b";

const KeyCase kUserCases[] = {
    // V1 R2, 40 bits, an ID written as a literal string
    {"pdfjs__bug900822.pdf", 2, 5,
     "83016a0b91ea6d50cc9ba60d02eaf3f2afb428736e66b5ff6420da9707a1f61b",
     "f892e657be3f677a91a5e1c11631d9df9323c8a8d281a5599d2ae83aa50b3511", -60,
     "E7648A8D-D790-48BF-8C73-80CBC66CC85A", true, "", "fef0d9a180"},
    // V1 R2 with a non-empty user password
    {"pypdf__r2-user-password.pdf", 2, 5,
     "6e49439a53d94cc0dcc7261742621c471290a24e838d3ba4d07db663d1383944",
     "e21c7cebd495fb4dd4ce8783acac78f935176450f27f239c71de0787229cf98c", -4, kPypdfId, true,
     "asdfzxcv", "cce6e37dab"},
    // the same file refuses the empty password
    {"pypdf__r2-user-password.pdf", 2, 5,
     "6e49439a53d94cc0dcc7261742621c471290a24e838d3ba4d07db663d1383944",
     "e21c7cebd495fb4dd4ce8783acac78f935176450f27f239c71de0787229cf98c", -4, kPypdfId, true, "",
     ""},
    // V1 R2 without an ID in the trailer: empty bytes stand for it
    {"pypdf__encrypted_doc_no_id.pdf", 2, 5,
     "2055c756c72e1ad702608e8196acad447ad32d17cff583235f6dd15fed7dab67",
     "3dd10f68c622f77c202fc53a35f6315e4e7ce53d043b06c36b9c9dab55d904fd", -8, "", true, "",
     "452b5df0d0"},
    // V2 R3, 128 bits
    {"pypdf__r3-empty-password.pdf", 3, 16,
     "36451bd39d753b7c1d10922c28e6665aa4f3353fb0348b536893e3b1db5c579b",
     "3aa7292767d13ba34c0d53d3118a163c0122456a91bae5134273a6db134c87c4", -4, kPypdfId, true, "",
     "567ade93f85031efae6fe1edec120179"},
    // V2 R3 without an ID
    {"qpdf__invalid-id-xref.pdf", 3, 16,
     "24512f443a39277424512f443a39277424512f443a39277424512f443a392774",
     "fda26bda168772a4f8a37eb791fcbcb571993df22f9b286f94f5db62df554126", -1804, "", true, "",
     "6e4c5a7015e0b41644c119b7c8d0052f"},
    // V4 R4 (RC4 and AESV2 share the key)
    {"qpdf__V4.pdf", 4, 16, kQpdfV4Owner,
     "32c27288b9ec6a4fab94e6188828595c0122456a91bae5134273a6db134c87c4", -4, kQpdfId, true, "",
     "474258b004f2ce0017adeb6e79574357"},
    // V4 R4 with EncryptMetadata false: 0xFFFFFFFF enters the key
    {"qpdf__V4-clearmeta.pdf", 4, 16, kQpdfV4Owner,
     "e4d8eb0d7c43579866926fec0eab59020122456a91bae5134273a6db134c87c4", -4, kQpdfId, false, "",
     "25976fb9fc748e3218ad6d5b7e42ac50"},
    // the same file with the flag ignored is not opened
    {"qpdf__V4-clearmeta.pdf", 4, 16, kQpdfV4Owner,
     "e4d8eb0d7c43579866926fec0eab59020122456a91bae5134273a6db134c87c4", -4, kQpdfId, true, "", ""},
    // V4 R4, EncryptMetadata false, a U value whose last 16 bytes are zero
    {"pdfbox__PDFBOX-2725-878725.pdf", 4, 16, kQpdfV4Owner,
     "eaf07136c493086adb09fc11f82e8c1400000000000000000000000000000000", -1084,
     FromHex("93dbb0f2a4d2815b09085bb992353fc7"), false, "", "f5cf058eab58c687bb7d7f5565636581"},
};

TEST(StandardSecurityTest, UserPasswordGivesTheKeyOtherReadersFind) {
  for (size_t i = 0; i < std::size(kUserCases); ++i) {
    const KeyCase& c = kUserCases[i];
    EXPECT_EQ(ToHex(AuthenticateUserPassword(c.password, InputsOf(c))), c.keyHex)
        << "row " << i << " " << c.file;
  }
}

const KeyCase kOwnerCases[] = {
    // V1 R2, owner password "master", empty user password
    {"qpdf__enc-R2_V1_O_master.pdf", 2, 5,
     "09d1dcbeee8e06c9097eb769a96fedb71891fd7a9b2fc605690557da6d132a24",
     "5fe5d8dcbb0987a8e00ac0440c55540891f1dd59d88e5b6e5e0a7954217a8f78", -64, kQpdfId, true,
     "master", "d8a7a86122"},
    // V2 R3, owner password "master"
    {"qpdf__enc-R3_V2_O_master.pdf", 3, 16,
     "43c9dc2870a984994bc1265a57c7f8ada724fa891e652bb0654f50170f72f5ee",
     "3b64a47ae69c81add269ec98ad14615991f1dd59d88e5b6e5e0a7954217a8f78", -3104, kQpdfId, true,
     "master", "88ce1c392a579d50797f65bd39ba22ab"},
    // V1 R2, owner password "asdfzxcv"
    {"pypdf__r2-owner-password.pdf", 2, 5,
     "278569a267d4a5f79078261ff3ed970e58beecaeac1f042cd15f1f2b65036ebe",
     "3fa4913c476b3c8602b977b168964753f7ebfdfe9aeb9d4c05f0682b24f3f7b3", -4, kPypdfId, true,
     "asdfzxcv", "e1524db207"},
    // V4 R4, owner password "asdfzxcv"
    {"pypdf__r4-owner-password.pdf", 4, 16,
     "73958efc4074fc8790cc3cb0afb30a1a4c573d7d83a44ca103f3605b59aea888",
     "b0677760c617d94c05609908b0d12ba60122456a91bae5134273a6db134c87c4", -4, kPypdfId, true,
     "asdfzxcv", "6753beea5c96fe3e1abdeeeee0b65377"},
    // the empty password is not that file's owner password
    {"pypdf__r4-owner-password.pdf", 4, 16,
     "73958efc4074fc8790cc3cb0afb30a1a4c573d7d83a44ca103f3605b59aea888",
     "b0677760c617d94c05609908b0d12ba60122456a91bae5134273a6db134c87c4", -4, kPypdfId, true, "",
     ""},
    // an empty owner password (qpdf reports "" as the owner password too)
    {"pypdf__r3-empty-password.pdf", 3, 16,
     "36451bd39d753b7c1d10922c28e6665aa4f3353fb0348b536893e3b1db5c579b",
     "3aa7292767d13ba34c0d53d3118a163c0122456a91bae5134273a6db134c87c4", -4, kPypdfId, true, "",
     "567ade93f85031efae6fe1edec120179"},
};

TEST(StandardSecurityTest, OwnerPasswordGivesTheKeyOtherReadersFind) {
  for (size_t i = 0; i < std::size(kOwnerCases); ++i) {
    const KeyCase& c = kOwnerCases[i];
    EXPECT_EQ(ToHex(AuthenticateOwnerPassword(c.password, InputsOf(c))), c.keyHex)
        << "row " << i << " " << c.file;
  }
}

// The owner password opens a file only through the O value; as a user
// password it is refused.
TEST(StandardSecurityTest, OwnerPasswordIsNotAUserPassword) {
  EXPECT_EQ(AuthenticateUserPassword("master", InputsOf(kOwnerCases[0])), "");
  EXPECT_EQ(AuthenticateUserPassword("master", InputsOf(kOwnerCases[1])), "");
}

// O and U values made here for key lengths and revisions that no corpus file
// has: the owner and user passwords both give back the same document key.
TEST(StandardSecurityTest, ValuesMadeHereRoundTripForEveryKeyLength) {
  struct Case {
    int32_t revision;
    size_t keyBytes;
    std::string owner;
    std::string user;
  };
  const Case cases[] = {
      {2, 5, "owner", ""},      // the classic 40-bit handler
      {3, 5, "owner", "user"},  // revision 3 with a 40-bit key
      {3, 7, "", "user"},       // 56 bits, owner password defaults to the user's
      {3, 12, "o", ""},         // 96 bits
      {4, 16, "owner", "u"},    // 128 bits
      {3, 16, std::string(40, 'x'), "longer than thirty-two bytes of password"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    TStandardSecurityInputs in;
    in.Revision = c.revision;
    in.KeyBytes = c.keyBytes;
    in.Permissions = 0xFFFFF0C4u;
    in.DocumentId = "0123456789abcdef";
    in.OwnerEntry = ComputeOValue(c.owner, c.user, c.revision, c.keyBytes);
    const std::string key = ComputeEncryptionKey(c.user, in);
    in.UserEntry = c.revision == 2 ? ComputeUValueR2(key) : ComputeUValueR3(key, in.DocumentId);
    ASSERT_EQ(key.size(), c.keyBytes) << "row " << i;
    EXPECT_EQ(in.OwnerEntry.size(), 32u) << "row " << i;
    EXPECT_EQ(in.UserEntry.size(), 32u) << "row " << i;
    EXPECT_EQ(AuthenticateUserPassword(c.user, in), key) << "row " << i;
    const std::string owner = c.owner.empty() ? c.user : c.owner;
    EXPECT_EQ(AuthenticateOwnerPassword(owner, in), key) << "row " << i;
    EXPECT_EQ(AuthenticateUserPassword("wrong", in), "") << "row " << i;
  }
}

// A one-object PDF whose Info /Title is encrypted with values made here, so a
// reference reader can say whether it opens them.
std::string MakeEncryptedFile(const TStandardSecurityInputs& in, int32_t version,
                              int32_t lengthBits, const std::string& key,
                              const std::string& title) {
  const std::string titleKey = ComputeObjectKey(key, 3, 0, false);
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [] /Count 0 >>",
      "<< /Title <" + ToHex(RC4Crypt(titleKey, title)) + "> >>",
      "<< /Filter /Standard /V " + std::to_string(version) + " /R " + std::to_string(in.Revision) +
          " /Length " + std::to_string(lengthBits) + " /O <" + ToHex(in.OwnerEntry) + "> /U <" +
          ToHex(in.UserEntry) + "> /P " + std::to_string(static_cast<int32_t>(in.Permissions)) +
          " >>",
  };
  std::string pdf = "%PDF-1.4\n";
  std::string xref = "xref\n0 5\n0000000000 65535 f \n";
  for (size_t i = 0; i < objects.size(); ++i) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
    xref += entry;
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xrefOffset = pdf.size();
  pdf += xref + "trailer\n<< /Size 5 /Root 1 0 R /Info 3 0 R /Encrypt 4 0 R /ID [<" +
         ToHex(in.DocumentId) + "> <" + ToHex(in.DocumentId) + ">] >>\nstartxref\n" +
         std::to_string(xrefOffset) + "\n%%EOF\n";
  return pdf;
}

// O and U values made here for revision 2 and for every key length of
// revision 3: qpdf opens the files made with them with either password and
// reads the title back, and refuses a wrong one.
TEST(StandardSecurityTest, ValuesMadeHereOpenInQpdf) {
  if (!testing::HaveTool("qpdf")) GTEST_SKIP() << "qpdf not installed";
  struct Case {
    int32_t version;
    int32_t revision;
    int32_t lengthBits;
  };
  const Case cases[] = {
      {1, 2, 40},   // the classic 40-bit handler
      {1, 3, 40},   // V1 implies 40 bits
      {2, 3, 40},   // V2 with an explicit 40-bit length
      {2, 3, 56},   // 7-byte key
      {2, 3, 96},   // 12-byte key
      {2, 3, 128},  // the full key
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    TStandardSecurityInputs in;
    in.Revision = c.revision;
    in.KeyBytes = static_cast<size_t>(c.lengthBits / 8);
    in.Permissions = 0xFFFFFFFCu;
    in.DocumentId = FromHex("00112233445566778899aabbccddeeff");
    in.OwnerEntry = ComputeOValue("own", "usr", in.Revision, in.KeyBytes);
    const std::string key = ComputeEncryptionKey("usr", in);
    in.UserEntry = c.revision == 2 ? ComputeUValueR2(key) : ComputeUValueR3(key, in.DocumentId);
    const testing::TempDir dir;
    const std::string path = (dir / "made-values.pdf").string();
    std::ofstream(path, std::ios::binary)
        << MakeEncryptedFile(in, c.version, c.lengthBits, key, "Title sealed here");
    for (const char* password : {"usr", "own"}) {
      testing::ToolResult shown = testing::RunTool(
          {"qpdf", std::string("--password=") + password, "--show-object=3", path});
      EXPECT_EQ(shown.exit_code, 0) << "row " << i << " " << password << ": " << shown.err;
      EXPECT_NE(shown.out.find("(Title sealed here)"), std::string::npos)
          << "row " << i << " " << password << ": " << shown.out;
    }
    EXPECT_NE(testing::RunTool({"qpdf", "--password=bad", "--show-object=3", path}).exit_code, 0)
        << "row " << i;
  }
}

TEST(StandardSecurityTest, PadPasswordCutsAndPadsToThirtyTwoBytes) {
  EXPECT_EQ(PadPassword(""), PasswordPadding);
  EXPECT_EQ(PadPassword("ab"), "ab" + std::string(PasswordPadding.substr(0, 30)));
  EXPECT_EQ(PadPassword(std::string(40, 'p')), std::string(32, 'p'));
}

// Algorithm 1 written out by hand: MD5 over key, 3 + 2 number bytes and the
// AES salt, cut to n + 5 bytes with a 16-byte ceiling.
TEST(StandardSecurityTest, ObjectKeyHashesNumbersLowByteFirst) {
  struct Case {
    std::string key;
    int32_t number;
    int32_t generation;
    bool aes;
    std::string hashed;
    size_t length;
  };
  const std::string k5 = FromHex("0102030405");
  const std::string k16 = FromHex("000102030405060708090a0b0c0d0e0f");
  const Case cases[] = {
      // 40-bit key: 10-byte object key
      {k5, 7, 0, false, k5 + FromHex("0700000000"), 10},
      // number and generation spread over their low bytes; high bytes dropped
      {k5, 0x12345678, 0x1abcd, false, k5 + FromHex("785634cdab"), 10},
      // 128-bit key: capped at 16 bytes
      {k16, 12, 1, false, k16 + FromHex("0c00000100"), 16},
      // AES appends the salt
      {k16, 12, 1, true, k16 + FromHex("0c00000100") + "sAlT", 16},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string expected = DigestBytes(MD5Digest(c.hashed)).substr(0, c.length);
    EXPECT_EQ(ToHex(ComputeObjectKey(c.key, c.number, c.generation, c.aes)), ToHex(expected))
        << "row " << i;
  }
}

}  // namespace
}  // namespace ostrinel
