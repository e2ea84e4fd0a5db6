// The information dictionary and the XMP stream of a loaded document.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "helpers/Deflate.h"
#include "helpers/LoadedPdf.h"
#include "helpers/OnePagePdf.h"
#include "structure/VovovODEStructure.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "support/VovovODEStream.h"

namespace ostrinel {
namespace {

using ostrinel::test::Deflate;
using ostrinel::test::LoadPdf;
using ostrinel::test::OnePage;
using ostrinel::test::PdfOfObjects;
using ostrinel::testing::HaveTool;
using ostrinel::testing::RunTool;
using ostrinel::testing::TempDir;
using namespace std::string_literals;

std::unique_ptr<TPDFDocument> Load(std::map<int, std::string> objects,
                                   const std::string& trailer = "/Root 1 0 R") {
  bool loaded = false;
  auto doc = LoadPdf(PdfOfObjects(objects, trailer), loaded);
  EXPECT_TRUE(loaded);
  return doc;
}

// The document written out and loaded again.
std::unique_ptr<TPDFDocument> SaveAndReload(TPDFDocument& doc) {
  TVovovODEMemoryStream out;
  EXPECT_TRUE(doc.SaveToStream(out));
  bool loaded = false;
  auto again = LoadPdf(out.Data(), loaded);
  EXPECT_TRUE(loaded);
  return again;
}

TEST(DocumentMetadataTest, InformationEntries) {
  struct Case {
    std::map<int, std::string> extra;  // objects besides the page tree
    std::string trailer;
    std::u16string value;
    std::string infoText;     // the information dictionary afterwards
    std::string stringBytes;  // the bytes of the string the entry leads to
    bool hex;
  };
  const Case kCases[] = {
      // No /Info: a new indirect dictionary holds the one entry.
      {{}, "", u"D:2024", "<<\n/Producer (D:2024)\n>>\n", "D:2024", false},
      // An indirect string is changed where it stands; the reference stays.
      {{{10, "<< /Producer 11 0 R /Title (T) >>"}, {11, "(Old maker)"}},
       "/Info 10 0 R",
       u"New",
       "<<\n/Producer 11 0 R\n/Title (T)\n>>\n",
       "New",
       false},
      // A character outside PDFDocEncoding makes the value UTF-16BE.
      {{{10, "<< >>"}},
       "/Info 10 0 R",
       u"Zo\u00EB \u2603",
       "<<\n/Producer (\xFE\xFF\0Z\0o\0\xEB\0 &\x03)\n>>\n"s,
       "\xFE\xFF\0Z\0o\0\xEB\0 &\x03"s,
       false},
      // A hexadecimal string keeps its form.
      {{{10, "<< /Producer <4142> >>"}},
       "/Info 10 0 R",
       u"CD",
       "<<\n/Producer <4344>\n>>\n",
       "CD",
       true},
      // A stream value is emptied and replaced by a string.
      {{{10, "<< /Producer 11 0 R >>"}, {11, "stream:|maker"}},
       "/Info 10 0 R",
       u"P",
       "<<\n/Producer (P)\n>>\n",
       "P",
       false},
      // /Info that names no dictionary is replaced by a new one.
      {{{10, "42"}}, "/Info 10 0 R", u"", "<<\n/Producer ()\n>>\n", "", false},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    std::map<int, std::string> objects = OnePage();
    objects.insert(c.extra.begin(), c.extra.end());
    auto doc = Load(objects, "/Root 1 0 R " + c.trailer);
    ASSERT_TRUE(doc->SetInformation("Producer", c.value)) << "row " << i;
    auto* ref = PDFCast<TPDFIndRef>(doc->Trailer->GetValue("Info"));
    ASSERT_NE(ref, nullptr) << "row " << i;
    auto* info = PDFCast<TPDFDictionary>(ref->Resolve());
    ASSERT_NE(info, nullptr) << "row " << i;
    EXPECT_EQ(info->Serialize(), c.infoText) << "row " << i;

    auto again = SaveAndReload(*doc);
    auto* saved = PDFCast<TPDFDictionary>(again->Trailer->GetValue("Info", true));
    ASSERT_NE(saved, nullptr) << "row " << i;
    auto* text = PDFCast<TPDFString>(saved->GetValue("Producer", true));
    ASSERT_NE(text, nullptr) << "row " << i;
    EXPECT_EQ(text->GetBytes(), c.stringBytes) << "row " << i;
    EXPECT_EQ(text->IsHex(), c.hex) << "row " << i;
  }
}

TEST(DocumentMetadataTest, XmpStreamReadAndReplaced) {
  const std::string packet = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">packet</x:xmpmeta>";
  const std::string flate = Deflate(packet);
  struct Case {
    std::string catalogExtra;
    std::map<int, std::string> extra;
    std::string read;     // GetXMPMetadata before the change
    std::string keptKey;  // a key of the old stream that must stay
    bool newStream;       // /Metadata names a new object afterwards
  };
  const Case kCases[] = {
      // No /Metadata: a new stream is made.
      {"", {}, "", "", true},
      // A plain packet.
      {"/Metadata 10 0 R",
       {{10, "stream:/Type /Metadata /Subtype /XML|" + packet}},
       packet,
       "",
       false},
      // A Flate-compressed packet is read decompressed; parameters stay.
      {"/Metadata 10 0 R",
       {{10,
         "stream:/Type /Metadata /Subtype /XML /Filter /FlateDecode /DecodeParms << >>|" + flate}},
       packet,
       "DecodeParms",
       false},
      // /Subtype without /Type is no XMP.
      {"/Metadata 10 0 R", {{10, "stream:/Subtype /XML|" + packet}}, "", "", false},
      // /SubType, spelled with a capital T, counts and stays.
      {"/Metadata 10 0 R",
       {{10, "stream:/Type /Metadata /SubType /XML|" + packet}},
       packet,
       "SubType",
       false},
      // /Subtype reached through a reference.
      {"/Metadata 10 0 R",
       {{10, "stream:/Type /Metadata /Subtype 11 0 R|" + packet}, {11, "/XML"}},
       packet,
       "",
       false},
      // /Metadata naming a dictionary is replaced by a new stream.
      {"/Metadata 10 0 R", {{10, "<< /Type /Metadata >>"}}, "", "", true},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    std::map<int, std::string> objects = OnePage(c.catalogExtra);
    objects.insert(c.extra.begin(), c.extra.end());
    auto doc = Load(objects);
    EXPECT_EQ(doc->GetXMPMetadata(), c.read) << "row " << i;
    for (const std::string& text : {std::string("<new/>"), std::string()}) {
      ASSERT_TRUE(doc->SetXMPMetadata(text)) << "row " << i;
      auto* ref = PDFCast<TPDFIndRef>(doc->GetRoot()->GetValue("Metadata"));
      ASSERT_NE(ref, nullptr) << "row " << i;
      EXPECT_EQ(ref->GetObjectNumber() != 10, c.newStream) << "row " << i;
      auto* stream = PDFCast<TPDFStream>(ref->Resolve());
      ASSERT_NE(stream, nullptr) << "row " << i;
      TPDFDictionary* dict = stream->GetDictionary();
      EXPECT_EQ(dict->GetTypeName(), "Metadata") << "row " << i;
      auto* subtype = PDFCast<TPDFName>(dict->GetValue("Subtype"));
      EXPECT_TRUE(subtype != nullptr && subtype->GetName() == "XML") << "row " << i;
      EXPECT_EQ(dict->GetValue("Filter"), nullptr) << "row " << i;
      EXPECT_EQ(dict->GetIntegerEntry("Length", -1), static_cast<int>(text.size())) << "row " << i;
      EXPECT_EQ(stream->GetRawData(), text) << "row " << i;
      if (!c.keptKey.empty()) {
        EXPECT_GE(dict->IndexOfKey(c.keptKey), 0) << "row " << i;
      }
      EXPECT_EQ(SaveAndReload(*doc)->GetXMPMetadata(), text) << "row " << i;
    }
  }
}

// A packet is read up to kMaxXmpPacketBytes decoded; one that inflates past
// that is refused, not inflated further, and can still be replaced.
TEST(DocumentMetadataTest, PacketLargerThanTheLimitIsRefused) {
  const struct {
    size_t size;
    bool read;
  } cases[] = {{kMaxXmpPacketBytes, true}, {kMaxXmpPacketBytes + 1, false}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string flate = Deflate(std::string(cases[i].size, ' '));
    std::map<int, std::string> objects = OnePage("/Metadata 10 0 R");
    objects[10] = "stream:/Type /Metadata /Subtype /XML /Filter /FlateDecode|" + flate;
    auto doc = Load(objects);
    std::string packet = "left over";
    EXPECT_EQ(doc->ReadXMPMetadata(packet), cases[i].read) << "row " << i;
    EXPECT_EQ(packet.size(), cases[i].read ? cases[i].size : 0u) << "row " << i;
    EXPECT_TRUE(doc->SetXMPMetadata(std::string())) << "row " << i;
    EXPECT_TRUE(doc->ReadXMPMetadata(packet)) << "row " << i;
  }
}

// An /Encrypt entry of a handler the engine does not know: nothing can be
// decrypted or encrypted, so nothing is read or changed.
TEST(DocumentMetadataTest, UnknownEncryptionChangesNothing) {
  std::map<int, std::string> objects = OnePage("/Metadata 10 0 R");
  objects[10] = "stream:/Type /Metadata /Subtype /XML|packet";
  objects[11] = "<< /Filter /Unknown /V 9 >>";
  objects[12] = "<< /Producer (P) >>";
  auto doc = Load(objects, "/Root 1 0 R /Encrypt 11 0 R /Info 12 0 R");
  ASSERT_EQ(doc->GetEncryptionState(), 2);
  EXPECT_FALSE(doc->CanChangeObjects());
  EXPECT_EQ(doc->GetXMPMetadata(), "");
  EXPECT_FALSE(doc->SetXMPMetadata(""));
  EXPECT_FALSE(doc->SetInformation("Producer", u"Q"));
  auto* stream = PDFCast<TPDFStream>(doc->GetRoot()->GetValue("Metadata", true));
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetRawData(), "packet");
  auto* info = PDFCast<TPDFDictionary>(doc->Trailer->GetValue("Info", true));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Serialize(), "<<\n/Producer (P)\n>>\n");
}

// Encrypt dictionaries of real files (qpdf__V4-aes.pdf, qpdf__V4-aes-clearmeta.pdf,
// qpdf__enc-R2_V1.pdf), all with the empty user password, and their /ID.
const char kAesEncrypt[] =
    "<< /CF << /StdCF << /AuthEvent /DocOpen /CFM /AESV2 /Length 16 >> >> /Filter /Standard "
    "/Length 128 /O <36451bd39d753b7c1d10922c28e6665aa4f3353fb0348b536893e3b1db5c579b> /P -4 "
    "/R 4 /StmF /StdCF /StrF /StdCF "
    "/U <32c27288b9ec6a4fab94e6188828595c0122456a91bae5134273a6db134c87c4> /V 4 >>";
const char kAesClearMetadataEncrypt[] =
    "<< /CF << /StdCF << /AuthEvent /DocOpen /CFM /AESV2 /Length 16 >> >> /EncryptMetadata false "
    "/Filter /Standard /Length 128 "
    "/O <36451bd39d753b7c1d10922c28e6665aa4f3353fb0348b536893e3b1db5c579b> /P -4 /R 4 /StmF "
    "/StdCF /StrF /StdCF /U <e4d8eb0d7c43579866926fec0eab59020122456a91bae5134273a6db134c87c4> "
    "/V 4 >>";
const char kRc4Encrypt[] =
    "<< /Filter /Standard /Length 40 "
    "/O <2055c756c72e1ad702608e8196acad447ad32d17cff583235f6dd15fed7dab67> /P -64 /R 2 "
    "/U <9e8e293e504292c520ee9f6a2a0e4857abef00b324b1041ac79a33f2cbde52a2> /V 1 >>";
const char kQpdfId[] = "[ <66d36a30a97e0f16f39955c6221e0c2a> <31415926535897932384626433832795> ]";
const char kR2Id[] = "[ <66d36a30a97e0f16f39955c6221e0c2a> <ddb32769cb23954ba63d793afc676eee> ]";

// With the empty password accepted, the metadata and the information entries
// are written plain into the document and encrypted with their object keys on
// save: the copy opens as its source did and gives back what was set.
TEST(DocumentMetadataTest, EncryptedDocumentChangedAndSavedEncrypted) {
  struct Case {
    const char* encrypt;
    const char* id;
    bool packetPlainInFile;  // /EncryptMetadata false
  };
  const Case kCases[] = {
      {kAesEncrypt, kQpdfId, false},
      {kAesClearMetadataEncrypt, kQpdfId, true},
      {kRc4Encrypt, kR2Id, false},
  };
  if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  const std::string packet = "<x:xmpmeta>a new packet</x:xmpmeta>";
  TempDir dir;
  for (size_t i = 0; i < std::size(kCases); ++i) {
    std::map<int, std::string> objects = OnePage();
    objects[11] = kCases[i].encrypt;
    const std::string source =
        PdfOfObjects(objects, std::string("/Root 1 0 R /Encrypt 11 0 R /ID ") + kCases[i].id);
    bool loaded = false;
    auto doc = LoadPdf(source, loaded);
    ASSERT_TRUE(loaded) << "row " << i;
    ASSERT_EQ(doc->GetEncryptionState(), 1) << "row " << i;
    ASSERT_TRUE(doc->CanChangeObjects()) << "row " << i;
    ASSERT_TRUE(doc->SetXMPMetadata(packet)) << "row " << i;
    ASSERT_TRUE(doc->SetInformation("Producer", u"Maker")) << "row " << i;
    TVovovODEMemoryStream out;
    ASSERT_TRUE(doc->SaveToStream(out)) << "row " << i;
    const std::string saved = out.Data();
    EXPECT_EQ(saved.find(packet) != std::string::npos, kCases[i].packetPlainInFile) << "row " << i;
    EXPECT_EQ(saved.find("Maker"), std::string::npos) << "row " << i;
    // The keys derive from the /ID, which the save keeps (hex digits are
    // written in upper case).
    std::string id = kCases[i].id;
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(saved.find("/ID " + id), std::string::npos) << "row " << i;

    auto again = LoadPdf(saved, loaded);
    ASSERT_TRUE(loaded) << "row " << i;
    EXPECT_EQ(again->GetXMPMetadata(), packet) << "row " << i;
    auto* info = PDFCast<TPDFDictionary>(again->Trailer->GetValue("Info", true));
    ASSERT_NE(info, nullptr) << "row " << i;
    again->FindIndObj(info->IndirectNumber())->Decrypt();
    auto* producer = PDFCast<TPDFString>(info->GetValue("Producer"));
    ASSERT_NE(producer, nullptr) << "row " << i;
    EXPECT_EQ(producer->GetBytes(), "Maker") << "row " << i;

    const std::string in = dir.Write("in" + std::to_string(i) + ".pdf", source).string();
    const std::string copy = dir.Write("out" + std::to_string(i) + ".pdf", saved).string();
    EXPECT_EQ(RunTool({"qpdf", "--show-encryption", copy}).out,
              RunTool({"qpdf", "--show-encryption", in}).out)
        << "row " << i;
    auto* ref = PDFCast<TPDFIndRef>(again->GetRoot()->GetValue("Metadata"));
    ASSERT_NE(ref, nullptr) << "row " << i;
    EXPECT_EQ(RunTool({"qpdf", "--show-object=" + std::to_string(ref->GetObjectNumber()),
                       "--filtered-stream-data", copy})
                  .out,
              packet)
        << "row " << i;
  }
}

}  // namespace
}  // namespace ostrinel
