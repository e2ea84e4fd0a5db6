#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "crypto/VovovODEAES.h"
#include "crypto/VovovODERC4.h"
#include "document/VovovODEDocument.h"
#include "helpers/EncryptionOpenSslCbc.h"
#include "helpers/HexBytes.h"
#include "helpers/TinyPdf.h"
#include "structure/VovovODEStructure.h"
#include "support/Corpus.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel {
namespace {

using testing::ReadFile;

using ostrinel::test::FromHex;
using ostrinel::test::ToHex;
using ostrinel::testing::CorpusDir;
using ostrinel::testing::HaveTool;
using ostrinel::testing::RunTool;

// Encrypt dictionaries of real files, written out as qpdf shows them.
const char kR2Encrypt[] =  // pypdf__encrypted_doc_no_id.pdf, made without an /ID
    "<< /Filter /Standard /O <2055c756c72e1ad702608e8196acad447ad32d17cff583235f6dd15fed7dab67> "
    "/P -8 /R 2 /U <3dd10f68c622f77c202fc53a35f6315e4e7ce53d043b06c36b9c9dab55d904fd> /V 1 >>";
const char kV4Encrypt[] =  // qpdf__V4.pdf, with kQpdfId
    "<< /CF << /StdCF << /AuthEvent /DocOpen /CFM /V2 /Length 16 >> >> /Filter /Standard "
    "/Length 128 /O <36451bd39d753b7c1d10922c28e6665aa4f3353fb0348b536893e3b1db5c579b> /P -4 "
    "/R 4 /StmF /StdCF /StrF /StdCF "
    "/U <32c27288b9ec6a4fab94e6188828595c0122456a91bae5134273a6db134c87c4> /V 4 >>";
const char kQpdfId[] = "[ <66d36a30a97e0f16f39955c6221e0c2a> <31415926535897932384626433832795> ]";

// What qpdf prints to its standard output for args.
std::string Qpdf(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"qpdf"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunTool(argv).out;
}

class DocumentSecurityTest : public ::testing::Test {
 protected:
  // Makes the trailer from PDF text.
  void SetTrailer(const std::string& text) {
    doc.Trailer = PDFCast<TPDFDictionary>(doc.Structure->ParseObject(text));
    ASSERT_NE(doc.Trailer, nullptr) << text;
  }
  void SetEncrypt(const std::string& encrypt, const std::string& id = "") {
    SetTrailer("<< /Size 3 /Encrypt " + encrypt + (id.empty() ? "" : " /ID " + id) + " >>");
  }
  TPDFObject* Parse(const std::string& text) { return doc.Structure->ParseObject(text); }

  TPDFDocument doc;
};

TEST_F(DocumentSecurityTest, UnencryptedDocumentAcceptsOnlyTheEmptyPassword) {
  SetTrailer("<< /Size 3 /Root 1 0 R >>");
  EXPECT_EQ(doc.GetEncryptionState(), 0);
  doc.SetPassword("");
  EXPECT_EQ(doc.AcceptedPassword, "!");
  doc.SetPassword("secret");
  EXPECT_EQ(doc.AcceptedPassword, "");
  EXPECT_FALSE(doc.CheckOwnerPassword("secret"));
  EXPECT_TRUE(doc.CheckOwnerPassword(""));
}

// What ReadEncryptDictionary makes of an Encrypt dictionary.
TEST_F(DocumentSecurityTest, ReadsTheEncryptDictionary) {
  struct Case {
    const char* encrypt;
    int state;
    int32_t keyLengthBits;
    bool aes;
    bool encryptMetadata;
  };
  const Case cases[] = {
      // RC4 40-bit: V1 ignores /Length
      {"<< /Filter /Standard /V 1 /R 2 /Length 128 /P -4 >>", 1, 40, false, true},
      // V2 takes /Length; without it the length is 0 (handled as 128 bits)
      {"<< /Filter /Standard /V 2 /R 3 /Length 96 /P -4 >>", 1, 96, false, true},
      {"<< /Filter /Standard /V 2 /R 3 /P -4 >>", 1, 0, false, true},
      // V4: the crypt filter's length is in bytes
      {"<< /Filter /Standard /V 4 /R 4 /StrF /StdCF /StmF /StdCF "
       "/CF << /StdCF << /CFM /V2 /Length 16 >> >> >>",
       1, 128, false, true},
      // V4 RC4 without a crypt filter length takes the dictionary's
      {"<< /Filter /Standard /V 4 /R 4 /Length 128 /StrF /StdCF /StmF /StdCF "
       "/CF << /StdCF << /CFM /V2 >> >> >>",
       1, 128, false, true},
      // ... and without either, 40 bits
      {"<< /Filter /Standard /V 4 /R 4 /StrF /StdCF /StmF /StdCF /CF << /StdCF << /CFM /V2 >> >> "
       ">>",
       1, 40, false, true},
      // AESV2 defaults to 128 bits; EncryptMetadata false is read for V4
      {"<< /Filter /Standard /V 4 /R 4 /StrF /StdCF /StmF /StdCF /EncryptMetadata false "
       "/CF << /StdCF << /CFM /AESV2 >> >> >>",
       1, 128, true, false},
      // EncryptMetadata means nothing below V4
      {"<< /Filter /Standard /V 2 /R 3 /Length 128 /EncryptMetadata false >>", 1, 128, false, true},
      // AES-256: supported with its 48-byte /O and /U and 32-byte /OE and /UE
      {"<< /Filter /Standard /V 5 /R 6 /StrF /StdCF /StmF /StdCF "
       "/CF << /StdCF << /CFM /AESV3 /Length 32 >> >> /EncryptMetadata false "
       "/O <111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111> "
       "/U <222222222222222222222222222222222222222222222222222222222222222222222222222222222222222222222222> "
       "/OE <3333333333333333333333333333333333333333333333333333333333333333> /UE <4444444444444444444444444444444444444444444444444444444444444444> >>",
       1, 256, false, false},
      // unsupported: AES-256 without them, public-key handler, other V/R pairs
      {"<< /Filter /Standard /V 5 /R 6 /StrF /StdCF /StmF /StdCF "
       "/CF << /StdCF << /CFM /AESV3 /Length 32 >> >> >>",
       2, 0, false, true},
      {"<< /Filter /Adobe.PubSec /V 4 /R 131105 /SubFilter /adbe.pkcs7.s5 >>", 2, 0, false, true},
      {"<< /Filter /Standard /V 1 /R 4 >>", 2, 0, false, true},
      {"<< /Filter /Standard /V 4 /R 3 /StrF /StdCF /StmF /StdCF "
       "/CF << /StdCF << /CFM /V2 >> >> >>",
       2, 0, false, true},
      // unsupported V4 crypt filters: other name, StrF differing from StmF, Identity, None
      {"<< /Filter /Standard /V 4 /R 4 /StrF /MyCF /StmF /MyCF /CF << /MyCF << /CFM /V2 >> >> >>",
       2, 0, false, true},
      {"<< /Filter /Standard /V 4 /R 4 /StrF /Identity /StmF /StdCF "
       "/CF << /StdCF << /CFM /V2 >> >> >>",
       2, 0, false, true},
      {"<< /Filter /Standard /V 4 /R 4 /StrF /StdCF /StmF /StdCF /CF << /StdCF << /CFM /None >> >> "
       ">>",
       2, 0, false, true},
      // an Encrypt entry that is not a dictionary
      {"(not a dictionary)", 2, 0, false, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SetEncrypt(c.encrypt);
    doc.Encryption.EncryptionRead = false;
    EXPECT_EQ(doc.GetEncryptionState(), c.state) << "row " << i;
    EXPECT_EQ(doc.Encryption.KeyLengthBits, c.keyLengthBits) << "row " << i;
    EXPECT_EQ(doc.Encryption.UsesAESV2, c.aes) << "row " << i;
    EXPECT_EQ(doc.Encryption.EncryptMetadata, c.encryptMetadata) << "row " << i;
  }
}

TEST_F(DocumentSecurityTest, PermissionsAreReadAsThirtyTwoBits) {
  // Signed and unsigned forms of the same bits, and /P of an unsupported filter.
  const std::pair<const char*, uint32_t> cases[] = {
      {"<< /Filter /Standard /V 1 /R 2 /P -3904 >>", 0xFFFFF0C0u},
      {"<< /Filter /Standard /V 1 /R 2 /P 4294963392 >>", 0xFFFFF0C0u},
      {"<< /Filter /Adobe.PubSec /V 4 /R 4 /P -4 >>", 0xFFFFFFFCu},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SetEncrypt(cases[i].first);
    doc.ReadEncryptDictionary();
    EXPECT_EQ(doc.PermissionBits, cases[i].second) << "row " << i;
  }
}

TEST_F(DocumentSecurityTest, UnsupportedEncryptionAcceptsNoPassword) {
  SetEncrypt("<< /Filter /Adobe.PubSec /V 4 /R 4 >>");
  doc.EncryptionKey = "old key";
  doc.SetPassword("");
  EXPECT_EQ(doc.GetEncryptionState(), 2);
  EXPECT_EQ(doc.AcceptedPassword, "");
  EXPECT_EQ(doc.EncryptionKey, "old key");
}

// A file made without a usable /ID was encrypted with empty bytes for it;
// whatever stands in the trailer's /ID then, the empty password opens it.
TEST_F(DocumentSecurityTest, MissingOrBrokenIdDerivesWithEmptyBytes) {
  const char* ids[] = {
      "",         // no /ID at all
      "[ ]",      // an empty array
      "[ 1 2 ]",  // a first element that is not a string
      "(not an array)",
      "[ () () ]",  // an empty string
  };
  for (size_t i = 0; i < std::size(ids); ++i) {
    SetEncrypt(kR2Encrypt, ids[i]);
    doc.Encryption.EncryptionRead = false;
    doc.SetPassword("");
    EXPECT_EQ(doc.AcceptedPassword, "!") << "row " << i;
    EXPECT_EQ(ToHex(doc.EncryptionKey), "452b5df0d0") << "row " << i;
    EXPECT_EQ(doc.Trailer->GetValue("ID") == nullptr, *ids[i] == '\0')
        << "row " << i << ": key derivation must not make an /ID up";
  }
}

TEST_F(DocumentSecurityTest, GetDocumentIdKeepsAnArrayAndMakesOneOtherwise) {
  SetTrailer(std::string("<< /ID ") + kQpdfId + " >>");
  TPDFArray* kept = doc.GetDocumentID();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept, doc.Trailer->GetValue("ID"));
  EXPECT_EQ(PDFCast<TPDFString>(kept->GetItem(0))->GetBytes(),
            FromHex("66d36a30a97e0f16f39955c6221e0c2a"));

  for (const char* trailer : {"<< /Size 1 >>", "<< /ID (not an array) >>"}) {
    SetTrailer(trailer);
    TPDFArray* made = doc.GetDocumentID();
    ASSERT_NE(made, nullptr) << trailer;
    EXPECT_EQ(made, doc.Trailer->GetValue("ID")) << trailer;
    ASSERT_EQ(made->Count(), 2) << trailer;
    auto* first = PDFCast<TPDFString>(made->GetItem(0));
    ASSERT_NE(first, nullptr) << trailer;
    EXPECT_EQ(first, made->GetItem(1)) << trailer;
    EXPECT_EQ(first->GetBytes().size(), 16u) << trailer;
    EXPECT_TRUE(first->IsHex()) << trailer;
  }
}

TEST_F(DocumentSecurityTest, OwnerPasswordGivesTheUserPasswordsKey) {
  // qpdf__enc-R3_V2_O_master.pdf: owner password "master", empty user password
  SetEncrypt(
      "<< /Filter /Standard /Length 128 "
      "/O <43c9dc2870a984994bc1265a57c7f8ada724fa891e652bb0654f50170f72f5ee> /P -3104 /R 3 "
      "/U <3b64a47ae69c81add269ec98ad14615991f1dd59d88e5b6e5e0a7954217a8f78> /V 2 >>",
      kQpdfId);
  doc.SetPassword("");
  const std::string userKey = doc.EncryptionKey;
  EXPECT_EQ(ToHex(userKey), "88ce1c392a579d50797f65bd39ba22ab");
  doc.EncryptionKey.clear();
  EXPECT_FALSE(doc.CheckUserPassword("master"));
  EXPECT_TRUE(doc.CheckOwnerPassword("master"));
  doc.SetPassword("master");
  EXPECT_EQ(doc.AcceptedPassword, "!master");
  EXPECT_EQ(doc.EncryptionKey, userKey);
  doc.SetPassword("wrong");
  EXPECT_EQ(doc.AcceptedPassword, "");
  EXPECT_EQ(doc.EncryptionKey, userKey);
}

// qpdf's AES-256 (R6) dictionary with user password "secret" and owner
// password "owner"; /P is filled in by the test.
std::string AES256Encrypt(const std::string& permissions) {
  return "<< /CF << /StdCF << /AuthEvent /DocOpen /CFM /AESV3 /Length 32 >> >> /Filter /Standard "
         "/Length 256 /O <347c0deec89b1be3e8c974d484db7f0b26f3d792b16325db95dd23791be5d0707ecae9dd"
         "ec148f519bb0675c3ff498a1> /OE <a94840b8d69711317297061458fbc3dff7a6936330d432c06674a30d2"
         "cf87539> /P " + permissions + " /Perms <9f972117c1bec90d4327cc18efd6a3a4> /R 6 /StmF "
         "/StdCF /StrF /StdCF /U <4e7e83fe4ef4ab922943278930b6f6edcef7ffdae9165f08bef765eefe54a277"
         "f7bb20e1dea28916f51adfab3aa7582a> /UE <d65ee7d34ccc47912282c626f3e92f18e5266fd748aa3cced66"
         "d138a34f6f5ee> /V 5 >>";
}

// AES-256: user and owner password give the file key itself, which is every
// object's key; the empty password opens nothing. A /P that /Perms does not
// seal is kept with a warning, the file still opens.
TEST_F(DocumentSecurityTest, AES256PasswordsAndPermsWarning) {
  const std::string fileKey = "b3fe5c90ea640eabd5c2456f78e2a7db9d5b7b7cee33e8e759f5dd30d43a1a3a";
  struct Case {
    const char* permissions;
    const char* password;
    bool accepted;
    bool warned;
  };
  const Case cases[] = {
      {"-4", "", false, false},
      {"-4", "secret", true, false},
      {"-4", "owner", true, false},
      {"-4", "Secret", false, false},
      {"-3904", "secret", true, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    doc.LoadNotes.clear();
    SetEncrypt(AES256Encrypt(c.permissions), kQpdfId);
    doc.Encryption.EncryptionRead = false;
    ASSERT_EQ(doc.GetEncryptionState(), 1) << "row " << i;
    doc.SetPassword(c.password);
    EXPECT_EQ(doc.AcceptedPassword.empty(), !c.accepted) << "row " << i;
    if (c.accepted) {
      EXPECT_EQ(ToHex(doc.EncryptionKey), fileKey) << "row " << i;
      EXPECT_EQ(ToHex(doc.GetObjectKey(7, 0)), fileKey) << "row " << i;
    }
    EXPECT_EQ(doc.LoadNotes.size(), c.warned ? 1u : 0u) << "row " << i;
  }
}

TEST_F(DocumentSecurityTest, ObjectKeysFollowTheCipher) {
  SetEncrypt(kV4Encrypt, kQpdfId);
  doc.SetPassword("");
  ASSERT_EQ(doc.AcceptedPassword, "!");
  EXPECT_EQ(doc.CipherKind, 1);
  const std::string rc4Key = doc.GetObjectKey(3, 0);
  EXPECT_EQ(rc4Key.size(), 16u);
  EXPECT_NE(rc4Key, doc.GetObjectKey(4, 0));
  EXPECT_NE(rc4Key, doc.GetObjectKey(3, 1));
  doc.CipherKind = 2;  // AES salts the object key
  EXPECT_NE(rc4Key, doc.GetObjectKey(3, 0));
}

// Collects the string values of a tree by path, so trees whose dictionaries
// list their keys in different orders can be compared.
void CollectStrings(TPDFObject* obj, const std::string& path,
                    std::map<std::string, std::string>& out) {
  if (auto* dict = PDFCast<TPDFDictionary>(obj)) {
    TPDFName* key = nullptr;
    TPDFObject* value = nullptr;
    for (int i = 0; dict->GetEntry(i, key, value); ++i) {
      CollectStrings(value, path + "/" + key->GetName(), out);
    }
  } else if (auto* array = PDFCast<TPDFArray>(obj)) {
    for (int i = 0; i < array->Count(); ++i) {
      CollectStrings(array->GetItem(i), path + "[" + std::to_string(i) + "]", out);
    }
  } else if (auto* text = PDFCast<TPDFString>(obj)) {
    out[path] = text->GetBytes();
  } else if (auto* stream = PDFCast<TPDFStream>(obj)) {
    CollectStrings(stream->GetDictionary(), path, out);
  }
}

std::map<std::string, std::string> StringsOf(TPDFObject* obj) {
  std::map<std::string, std::string> strings;
  CollectStrings(obj, "", strings);
  return strings;
}

TEST_F(DocumentSecurityTest, TreeWalkCiphersStringsAndStreamsOnly) {
  SetEncrypt(kV4Encrypt, kQpdfId);
  doc.ReadEncryptDictionary();
  bool resolved = false;
  doc.Structure->OnResolveReference = [&](TPDFObject*, int32_t, int32_t) -> TPDFObject* {
    resolved = true;
    return nullptr;
  };
  const std::string key = FromHex("0102030405060708090a0b0c0d0e0f10");
  TPDFObject* tree = Parse(
      "<< /Title (Plain title) /Kids [ (one) 5 /Name 12 0 R [ <00ff> ] true null ] "
      "/Nested << /Deep << /Text () >> >> /Ref 7 0 R /N 3.5 >>");
  auto* dict = PDFCast<TPDFDictionary>(tree);
  TPDFStream* stream = doc.Structure->MakeStream("stream data here");
  stream->GetDictionary()->SetValue("Note", doc.Structure->MakeString("in stream dict", false));
  dict->SetValue("Contents", stream);
  const std::string before = dict->Serialize();
  const std::map<std::string, std::string> plain = StringsOf(tree);

  struct Case {
    uint8_t cipherKind;
    bool aes;
  };
  for (const Case& c : {Case{1, false}, Case{2, true}}) {
    doc.CipherKind = c.cipherKind;
    doc.Encryption.UsesAESV2 = c.aes;
    doc.EncryptObjectTree(key, tree);
    std::map<std::string, std::string> sealed = StringsOf(tree);
    ASSERT_EQ(sealed.size(), plain.size());
    for (const auto& [path, bytes] : plain) {
      const std::string expected =
          c.aes ? ostrinel::AESDecrypt(key, sealed[path]) : ostrinel::RC4Crypt(key, sealed[path]);
      EXPECT_EQ(expected, bytes) << "aes " << c.aes << " " << path;
      if (c.aes) {
        EXPECT_EQ(test::OpenSslOpen(key, sealed[path]), bytes) << "OpenSSL: " << path;
      }
    }
    const size_t sealedSize = stream->GetRawData().size();
    // AES: IV and two blocks, since 16 bytes of data get a whole block of padding
    EXPECT_EQ(sealedSize, c.aes ? 48u : 16u) << "aes " << c.aes;
    EXPECT_EQ(stream->GetDictionary()->GetIntegerEntry("Length", -1),
              static_cast<int32_t>(sealedSize));
    doc.DecryptObjectTree(key, tree);
    EXPECT_EQ(dict->Serialize(), before) << "aes " << c.aes;
  }
  EXPECT_FALSE(resolved) << "references must not be followed";
  auto* ref = PDFCast<TPDFIndRef>(dict->GetValue("Ref"));
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->GetObjectNumber(), 7);
}

// The tree walk seals objects 3 to 5 of a small file under doc's keys: a
// dictionary of strings, a stream with a string in its dictionary, and a
// metadata stream; the file gets encrypt as its Encrypt dictionary.
std::string SealedFile(TPDFDocument& doc, const std::string& encrypt, const std::string& id) {
  TPDFStructure& make = *doc.Structure;
  TPDFStream* note = make.MakeStream("stream data here");
  note->GetDictionary()->SetValue("Note", make.MakeString("in stream dict", false));
  TPDFStream* packet = make.MakeStream("<x:xmpmeta/>");
  packet->GetDictionary()->SetValue("Type", make.MakeName("Metadata"));
  const std::pair<int, TPDFObject*> objects[] = {
      {3, make.ParseObject("<< /Title (Plain title) /Kids [ (one) 5 /Name [ <00ff> ] ] "
                           "/Deep << /Text () >> >>")},
      {4, note},
      {5, packet},
  };
  test::TinyPdf pdf("%PDF-1.7\n");
  pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 5 0 R >>");
  pdf.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
  for (const auto& [number, obj] : objects) {
    doc.EncryptObjectTree(doc.GetObjectKey(number, 0), obj);
    pdf.Object(number, obj->Serialize());
  }
  return pdf.Finish(pdf.Table("/Root 1 0 R /Encrypt " + encrypt + (id.empty() ? "" : " /ID " + id)));
}

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// What the tree walk seals, qpdf opens: every string, the stream data, and
// the metadata stream whether the filter encrypts metadata or not. The
// engine's own decryption alone would pass a cipher that is wrong both ways.
TEST_F(DocumentSecurityTest, SealedTreesOpenInQpdf) {
  if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf not installed";
  std::string v4Aes = kV4Encrypt;
  v4Aes.replace(v4Aes.find("/V2"), 3, "/AESV2");
  const char kClearMetaU[] = "e4d8eb0d7c43579866926fec0eab59020122456a91bae5134273a6db134c87c4";
  std::string clearMeta = std::string(kV4Encrypt).insert(3, "/EncryptMetadata false ");
  clearMeta.replace(clearMeta.find("32c27288"), 64, kClearMetaU);
  std::string clearMetaAes = clearMeta;
  clearMetaAes.replace(clearMetaAes.find("/V2"), 3, "/AESV2");
  struct Case {
    const char* label;
    std::string encrypt;
    std::string id;
    const char* password;
  };
  const Case cases[] = {
      {"RC4 40 bits, no /ID", kR2Encrypt, "", ""},
      {"V4 RC4 128 bits", kV4Encrypt, kQpdfId, ""},
      {"V4 AESV2", v4Aes, kQpdfId, ""},
      {"V4 RC4, metadata plain", clearMeta, kQpdfId, ""},
      {"V4 AESV2, metadata plain", clearMetaAes, kQpdfId, ""},
      {"V5 R6 AESV3", AES256Encrypt("-4"), kQpdfId, "secret"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string("row ") + std::to_string(i) + " " + c.label);
    SetEncrypt(c.encrypt, c.id);
    doc.Encryption.EncryptionRead = false;
    doc.SetPassword(c.password);
    ASSERT_FALSE(doc.AcceptedPassword.empty());
    const testing::TempDir dir;
    const std::string path = (dir / "sealed-tree.pdf").string();
    std::ofstream(path, std::ios::binary) << SealedFile(doc, c.encrypt, c.id);
    const std::string password = std::string("--password=") + c.password;
    // qpdf warns of the missing /ID and of nothing else.
    const testing::ToolResult check = RunTool({"qpdf", password, "--check", path});
    const std::string said = check.out + check.err;
    EXPECT_EQ(CountOf(said, "WARNING"), c.id.empty() ? 1u : 0u) << said;
    EXPECT_EQ(CountOf(said, "invalid /ID"), c.id.empty() ? 1u : 0u) << said;
    EXPECT_TRUE(testing::QpdfRead(check.exit_code)) << said;
    const std::string tree = Qpdf({password, "--show-object=3", path});
    for (const char* text : {"(Plain title)", "(one)", "<00ff>", "/Text ()"}) {
      EXPECT_NE(tree.find(text), std::string::npos) << text << " not in " << tree;
    }
    EXPECT_NE(Qpdf({password, "--show-object=4", path}).find("(in stream dict)"),
              std::string::npos);
    EXPECT_EQ(Qpdf({password, "--show-object=4", "--filtered-stream-data", path}),
              "stream data here");
    EXPECT_EQ(Qpdf({password, "--show-object=5", "--filtered-stream-data", path}), "<x:xmpmeta/>");
  }
}

TEST_F(DocumentSecurityTest, MetadataStreamsStayPlainWhenMetadataIsNotEncrypted) {
  for (bool encryptMetadata : {true, false}) {
    SetEncrypt(std::string(kV4Encrypt).insert(3, encryptMetadata ? "" : "/EncryptMetadata false "),
               kQpdfId);
    doc.ReadEncryptDictionary();
    doc.CipherKind = 1;
    TPDFStream* metadata = doc.Structure->MakeStream("<x:xmpmeta/>");
    metadata->GetDictionary()->SetValue("Type", doc.Structure->MakeName("Metadata"));
    TPDFStream* content = doc.Structure->MakeStream("BT ET");
    doc.EncryptObjectTree("12345", metadata);
    doc.EncryptObjectTree("12345", content);
    EXPECT_EQ(metadata->GetRawData() == "<x:xmpmeta/>", !encryptMetadata) << encryptMetadata;
    EXPECT_NE(content->GetRawData(), "BT ET") << encryptMetadata;
  }
}

// ---- Real files, with qpdf as the judge ----

// The file offset of an uncompressed object as qpdf's cross-reference
// listing gives it, or -1.
int64_t OffsetOf(const std::string& file, int32_t number) {
  std::istringstream lines(Qpdf({"--show-xref", file}));
  const std::string prefix = std::to_string(number) + "/0: uncompressed; offset = ";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) == 0) return std::stoll(line.substr(prefix.size()));
  }
  return -1;
}

// The document key qpdf finds with the empty password, in hex.
std::string QpdfKeyHex(const std::string& file) {
  std::istringstream lines(Qpdf({"--show-encryption-key", "--show-encryption", file}));
  const std::string prefix = "Encryption key = ";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  }
  return {};
}

class CorpusSecurityTest : public DocumentSecurityTest {
 protected:
  void SetUp() override {
    if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf not installed";
    if (ostrinel::testing::LoadCorpus().empty()) GTEST_SKIP() << "no corpus at " << CorpusDir();
  }

  // Loads the trailer of file; references resolve to the objects as qpdf
  // shows them (the Encrypt dictionary and /Length numbers are never
  // encrypted, so that is how the file holds them).
  void LoadTrailer(const std::string& file) {
    doc.Structure->OnResolveReference = [this, file](TPDFObject*, int32_t number, int32_t) {
      return Parse(Qpdf({"--show-object=" + std::to_string(number), file}));
    };
    SetTrailer(Qpdf({"--show-object=trailer", file}));
  }

  // Object number of file as the file stores it (still encrypted): its
  // dictionary, or a stream with its raw data.
  TPDFObject* ReadStoredObject(const std::string& file, int32_t number) {
    const std::string bytes = ReadFile(file);
    const int64_t offset = OffsetOf(file, number);
    if (offset < 0) return nullptr;
    size_t start = bytes.find("obj", static_cast<size_t>(offset));
    if (start == std::string::npos) return nullptr;
    int consumed = 0;
    const std::string text = bytes.substr(start + 3);
    TPDFObject* obj = doc.Structure->ParseObjectWithLength(text, consumed);
    size_t data = text.find_first_not_of(" \r\n", static_cast<size_t>(consumed));
    auto* dict = PDFCast<TPDFDictionary>(obj);
    if (dict == nullptr || text.compare(data, 6, "stream") != 0) return obj;
    data += 6;
    data += text[data] == '\r' ? 2 : 1;
    const int32_t length = dict->GetIntegerEntry("Length", 0);
    TPDFStream* stream = doc.Structure->MakeStream("");
    stream->SetDictionary(dict);
    stream->SetRawData(text.substr(data, static_cast<size_t>(length)));
    return stream;
  }
};

// The supported combinations open with the empty password, and decrypting
// an object as the file stores it gives the strings and raw stream bytes
// that qpdf gives.
TEST_F(CorpusSecurityTest, EmptyPasswordDecryptsAsQpdfDoes) {
  struct Case {
    const char* file;
    uint8_t cipherKind;
    int32_t stringObject;  // 0: none
    int32_t streamObject;
  };
  const Case cases[] = {
      // V1 R2, RC4 40 bits; the metadata stream is encrypted
      {"qpdf__enc-R2_V1.pdf", 0, 89, 90},
      // V1 R2, an /ID of literal strings
      {"pdfjs__bug900822.pdf", 0, 2, 7},
      // V1 R2 without /ID
      {"pypdf__encrypted_doc_no_id.pdf", 0, 8, 6},
      // V2 R3, RC4 128 bits; the stream's /Length is a reference
      {"qpdf__enc-R3_V2.pdf", 1, 89, 2},
      // V2 R3 without /ID
      {"qpdf__invalid-id-xref.pdf", 1, 0, 4},
      // V2 R3 without /Length: a 128-bit key
      {"qpdf__bad-encryption-length.pdf", 1, 0, 4},
      // V4 RC4 crypt filter
      {"qpdf__V4.pdf", 1, 2, 3},
      // V4 RC4, EncryptMetadata false: the metadata stream is plain
      {"qpdf__V4-clearmeta.pdf", 1, 2, 3},
      // V4 RC4 crypt filter without /Length, metadata behind a Crypt filter
      {"qpdf__metadata-crypt-filter.pdf", 1, 2, 3},
      // V4 AESV2
      {"qpdf__V4-aes.pdf", 2, 2, 3},
      // V4 AESV2, EncryptMetadata false
      {"qpdf__V4-aes-clearmeta.pdf", 2, 2, 3},
      // V4 AESV2 without a crypt filter length
      {"pypdf__r4-aes-v2-no-key-length.pdf", 2, 2, 5},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string file = CorpusDir() + "/" + c.file;
    LoadTrailer(file);
    doc.Encryption.EncryptionRead = false;
    ASSERT_EQ(doc.GetEncryptionState(), 1) << "row " << i << " " << c.file;
    doc.SetPassword("");
    ASSERT_EQ(doc.AcceptedPassword, "!") << "row " << i << " " << c.file;
    EXPECT_EQ(doc.CipherKind, c.cipherKind) << "row " << i;
    EXPECT_EQ(ToHex(doc.EncryptionKey), QpdfKeyHex(file)) << "row " << i;
    for (int32_t number : {c.stringObject, c.streamObject}) {
      if (number == 0) continue;
      TPDFObject* stored = ReadStoredObject(file, number);
      ASSERT_NE(stored, nullptr) << "row " << i << " object " << number;
      doc.DecryptObjectTree(doc.GetObjectKey(number, 0), stored);
      const std::string shown = Qpdf({"--show-object=" + std::to_string(number), file});
      if (auto* stream = PDFCast<TPDFStream>(stored)) {
        EXPECT_EQ(stream->GetRawData(),
                  Qpdf({"--show-object=" + std::to_string(number), "--raw-stream-data", file}))
            << "row " << i << " object " << number;
      } else {
        EXPECT_EQ(StringsOf(stored), StringsOf(Parse(shown))) << "row " << i;
        EXPECT_FALSE(StringsOf(stored).empty()) << "row " << i;
      }
    }
  }
}

// Every encrypted corpus file that opens without a password (qpdf cannot show
// the others): RC4, AES-128 and AES-256 files open with the key qpdf finds.
TEST_F(CorpusSecurityTest, EveryFileWithAnEmptyUserPasswordOpens) {
  for (const ostrinel::testing::CorpusFile& file : ostrinel::testing::LoadCorpus()) {
    const std::string& encryption = file.Field("encryption");
    if (encryption == "no" || file.Field("user_password") != "empty") continue;
    LoadTrailer(file.path);
    doc.Encryption.EncryptionRead = false;
    EXPECT_EQ(doc.GetEncryptionState(), 1) << file.path;
    doc.SetPassword("");
    EXPECT_EQ(doc.AcceptedPassword, "!") << file.path;
    EXPECT_EQ(ToHex(doc.EncryptionKey), QpdfKeyHex(file.path)) << file.path;
  }
}

TEST_F(CorpusSecurityTest, KnownOwnerPasswordsAreAccepted) {
  const std::pair<const char*, const char*> cases[] = {
      {"qpdf__enc-R2_V1_O_master.pdf", "master"},    // RC4 40 bits
      {"qpdf__enc-R3_V2_O_master.pdf", "master"},    // RC4 128 bits
      {"pypdf__r2-owner-password.pdf", "asdfzxcv"},  // RC4 40 bits
      {"pypdf__r4-owner-password.pdf", "asdfzxcv"},  // V4 RC4
  };
  for (const auto& [name, owner] : cases) {
    LoadTrailer(CorpusDir() + "/" + name);
    doc.Encryption.EncryptionRead = false;
    doc.SetPassword("");
    const std::string userKey = doc.EncryptionKey;
    ASSERT_EQ(doc.AcceptedPassword, "!") << name;
    EXPECT_FALSE(doc.CheckUserPassword(owner)) << name;
    doc.SetPassword(owner);
    EXPECT_EQ(doc.AcceptedPassword, std::string("!") + owner) << name;
    EXPECT_EQ(doc.EncryptionKey, userKey) << name;
  }
}

// Loaded through the cross-reference reader and the indirect objects, every
// RC4 or AES-128 file with an XMP packet gives the packet qpdf decodes: the
// catalog (often inside an encrypted object stream) and the metadata stream
// are decrypted with the key the empty password gives.
TEST_F(CorpusSecurityTest, LoadedFilesGiveTheXmpPacketQpdfGives) {
  int checked = 0;
  for (const ostrinel::testing::CorpusFile& file : ostrinel::testing::LoadCorpus()) {
    const std::string& encryption = file.Field("encryption");
    if (encryption == "no" || encryption.rfind("V5", 0) == 0 ||
        file.Field("user_password") != "empty" || file.Field("has_xmp") != "yes") {
      continue;
    }
    TPDFDocument loaded;
    loaded.FileData = ReadFile(file.path);
    loaded.ReadXRef();
    loaded.BuildIndObjList();
    loaded.SetPassword("");
    ASSERT_EQ(loaded.AcceptedPassword, "!") << file.path;
    auto* rootRef = PDFCast<TPDFIndRef>(loaded.Trailer->GetValue("Root"));
    ASSERT_NE(rootRef, nullptr) << file.path;
    loaded.PrepareIndObj(rootRef->GetObjectNumber());
    auto* root = PDFCast<TPDFDictionary>(rootRef->Resolve());
    ASSERT_NE(root, nullptr) << file.path;
    auto* metadataRef = PDFCast<TPDFIndRef>(root->GetValue("Metadata"));
    ASSERT_NE(metadataRef, nullptr) << file.path;
    auto* metadata = PDFCast<TPDFStream>(metadataRef->Resolve());
    ASSERT_NE(metadata, nullptr) << file.path;
    EXPECT_EQ(metadata->GetDecodedData(),
              Qpdf({"--show-object=" + std::to_string(metadataRef->GetObjectNumber()),
                    "--filtered-stream-data", file.path}))
        << file.path;
    ++checked;
  }
  EXPECT_GE(checked, 15) << "the manifest lists fewer encrypted XMP files than expected";
}

}  // namespace
}  // namespace ostrinel
