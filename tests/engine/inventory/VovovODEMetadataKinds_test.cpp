// The metadata inventory: the findings of the xmp and info kinds, the
// information entries as people read them, and the removal of every kind.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "document/VovovODEDocument.h"
#include "document/VovovODEPageTree.h"
#include "helpers/Deflate.h"
#include "helpers/LoadedPdf.h"
#include "helpers/OnePagePdf.h"
#include "inventory/VovovODEInformation.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEStream.h"

namespace ostrinel {
namespace {

using ostrinel::test::LoadPdf;
using ostrinel::test::OnePage;
using ostrinel::test::PdfOfObjects;

std::unique_ptr<TPDFDocument> Load(const std::string& bytes) {
  bool loaded = false;
  auto doc = LoadPdf(bytes, loaded);
  EXPECT_TRUE(loaded);
  return doc;
}

std::vector<TPDFFinding> FindingsOf(TPDFDocument& doc, std::string_view kind) {
  std::vector<TPDFFinding> findings;
  FindMetadataKind(kind)->Find(doc, findings);
  return findings;
}

TEST(MetadataKindsTest, ReportOrderStartsWithTheCatalogPacketAndTheInformation) {
  const auto& kinds = MetadataKinds();
  ASSERT_GE(kinds.size(), 2u);
  EXPECT_EQ(kinds[0].Kind, "xmp");
  EXPECT_EQ(kinds[1].Kind, "info");
  for (const TPDFMetadataKind& kind : kinds) {
    EXPECT_NE(kind.Find, nullptr) << kind.Kind;
    EXPECT_EQ(FindMetadataKind(kind.Kind), &kind) << kind.Kind;
  }
  EXPECT_EQ(FindMetadataKind("no-such-kind"), nullptr);
}

// Every form of text string, a value held by reference, and values that are no
// strings.
TEST(MetadataKindsTest, InformationEntriesAreDecoded) {
  std::map<int, std::string> objects = OnePage();
  objects[5] =
      "<< /Title <FEFF005A006F00EB002003A900205831544A> /Author (Jos\\351 M\\374ller) "
      "/Company (ACME) /Subject <EFBBBF43C3A9> /Producer 6 0 R /Trapped /False "
      "/Pages 3 /Keywords <FEFF001B656E001B0041> /CreationDate (D:20240102030405+01'00') >>";
  objects[6] = "(Held \\(apart\\))";
  auto doc = Load(PdfOfObjects(objects, "/Root 1 0 R /Info 5 0 R"));
  struct Expected {
    const char* key;
    const char* value;
    bool isText;
  };
  const Expected kExpected[] = {
      {"Title", "Zo\u00EB \u03A9 \u5831\u544A", true},  // UTF-16BE
      {"Author", "Jos\u00E9 M\u00FCller", true},        // PDFDocEncoding
      {"Company", "ACME", true},                        // a key of the author's own
      {"Subject", "C\u00E9", true},                     // UTF-8 with its mark
      {"Producer", "Held (apart)", true},               // by reference
      {"Trapped", "/False", false},
      {"Pages", "3", false},
      {"Keywords", "A", true},  // a language escape left out
      {"CreationDate", "D:20240102030405+01'00'", true},
  };
  const std::vector<TPDFInformationEntry> entries = ReadInformation(*doc);
  ASSERT_EQ(entries.size(), std::size(kExpected));
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].Key, kExpected[i].key) << "row " << i;
    EXPECT_EQ(entries[i].Value, kExpected[i].value) << "row " << i;
    EXPECT_EQ(entries[i].IsText, kExpected[i].isText) << "row " << i;
  }
  const std::vector<TPDFFinding> findings = FindingsOf(*doc, "info");
  ASSERT_EQ(findings.size(), entries.size());
  EXPECT_EQ(findings[1].Kind, "info");
  EXPECT_EQ(findings[1].Where, "trailer /Info");
  EXPECT_EQ(findings[1].Detail, "Author: Jos\u00E9 M\u00FCller");
}

// A file updated incrementally: the newest trailer's /Info is the one read.
TEST(MetadataKindsTest, InformationOfTheNewestTrailer) {
  test::TinyPdf pdf;
  for (const auto& [number, body] : OnePage()) pdf.Object(number, body);
  pdf.Object(5, "<< /Author (Old) >>");
  const int64_t first = pdf.Table("/Root 1 0 R /Info 5 0 R");
  const int64_t update = pdf.Object(6, "<< /Author (New) >>");
  const int64_t second = pdf.Append(
      "xref\n0 1\n" + test::TableEntry(0, 65535, 'f') + "6 1\n" + test::TableEntry(update, 0, 'n') +
      "trailer\n<< /Size 7 /Root 1 0 R /Info 6 0 R /Prev " + std::to_string(first) + " >>\n");
  auto doc = Load(pdf.Finish(second));
  const std::vector<TPDFInformationEntry> entries = ReadInformation(*doc);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Value, "New");
}

TEST(MetadataKindsTest, CatalogPacketFindings) {
  struct Case {
    std::string metadata;  // object 4, named by the catalog's /Metadata
    std::vector<std::string> details;
  };
  const Case kCases[] = {
      {"stream:/Type /Metadata /Subtype /XML|<x:xmpmeta/>", {"XMP packet, 12 bytes"}},
      // Some cleaners drop the names; the packet is still there to read.
      {"stream:/Subtype /XML|<x:xmpmeta/>", {"stream without /Type /Metadata"}},
      {"stream:/Type /Metadata|<x:xmpmeta/>", {"stream without /Type /Metadata"}},
      // What a plain remove leaves: an empty stream holds nothing.
      {"stream:/Type /Metadata /Subtype /XML|", {}},
      {"<< /Type /Metadata >>", {}},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    std::map<int, std::string> objects = OnePage("/Metadata 4 0 R");
    objects[4] = kCases[i].metadata;
    auto doc = Load(PdfOfObjects(objects));
    const std::vector<TPDFFinding> findings = FindingsOf(*doc, "xmp");
    ASSERT_EQ(findings.size(), kCases[i].details.size()) << "row " << i;
    for (size_t j = 0; j < findings.size(); ++j) {
      EXPECT_EQ(findings[j].Where, "catalog") << "row " << i;
      EXPECT_EQ(findings[j].Detail, kCases[i].details[j]) << "row " << i;
    }
  }
}

// The removers change the document in memory; the written copy holds neither
// the packet nor the dictionary, not even as objects nothing refers to.
TEST(MetadataKindsTest, RemovedKindsAreGoneFromTheWrittenFile) {
  std::map<int, std::string> objects = OnePage("/Metadata 4 0 R");
  objects[4] = "stream:/Type /Metadata /Subtype /XML|<x:xmpmeta>secret packet</x:xmpmeta>";
  objects[5] = "<< /Author (Secret Author) >>";
  auto doc = Load(PdfOfObjects(objects, "/Root 1 0 R /Info 5 0 R"));
  for (const TPDFMetadataKind& kind : MetadataKinds()) {
    if (kind.Remove != nullptr) {
      EXPECT_TRUE(kind.Remove(*doc)) << kind.Kind;
    }
  }
  TVovovODEMemoryStream out;
  ASSERT_TRUE(doc->SaveToStream(out));
  EXPECT_EQ(out.Data().find("secret packet"), std::string::npos);
  EXPECT_EQ(out.Data().find("Secret Author"), std::string::npos);
  EXPECT_EQ(out.Data().find("/Info"), std::string::npos);
  auto again = Load(out.Data());
  for (const TPDFMetadataKind& kind : MetadataKinds()) {
    EXPECT_TRUE(FindingsOf(*again, kind.Kind).empty()) << kind.Kind;
  }
  EXPECT_EQ(again->PageTree->GetPageCount(), 1);
}

// An /Encrypt entry of a handler the engine does not know: nothing can be read
// or removed.
TEST(MetadataKindsTest, UnknownEncryptionIsNotChanged) {
  std::map<int, std::string> objects = OnePage();
  objects[5] = "<< /Author (A) >>";
  objects[6] = "<< /Filter /Unknown >>";
  auto doc = Load(PdfOfObjects(objects, "/Root 1 0 R /Info 5 0 R /Encrypt 6 0 R"));
  ASSERT_EQ(doc->GetEncryptionState(), 2);
  EXPECT_FALSE(FindMetadataKind("info")->Remove(*doc));
  EXPECT_FALSE(FindMetadataKind("xmp")->Remove(*doc));
  EXPECT_NE(doc->Trailer->GetValue("Info"), nullptr);
}

// A packet that inflates past what a finding needs is not inflated further,
// and an attachment is not inflated at all (its size is the one /Params
// states): a few kilobytes in the file must not cost gigabytes to list. The
// detail says how far it got.
TEST(MetadataKindsTest, FindingsStopInflatingAtTheirLimits) {
  const std::string flood =
      "/Filter /FlateDecode|" + test::Deflate(std::string(kMaxXmpPacketBytes + 1, ' '));
  std::map<int, std::string> objects =
      OnePage("/Metadata 4 0 R /AF [ 7 0 R ]", test::kLetterPage + " /Metadata 5 0 R");
  objects[4] = "stream:/Type /Metadata /Subtype /XML " + flood;
  objects[5] = "stream:/Type /Metadata /Subtype /XML " + flood;
  objects[6] = "stream:/Type /EmbeddedFile " + flood;
  objects[7] = "<< /Type /Filespec /F (flood.bin) /EF << /F 6 0 R >> >>";
  auto doc = Load(PdfOfObjects(objects));
  const std::string packetDetail =
      "XMP packet, more than " + std::to_string(kMaxXmpPacketBytes >> 20) + " MiB";
  const struct {
    const char* kind;
    std::string detail;
  } kCases[] = {
      {"xmp", packetDetail},
      {"object-xmp", packetDetail},
      {"embedded-file", "flood.bin, size not stated"},
  };
  for (const auto& expected : kCases) {
    const std::vector<TPDFFinding> findings = FindingsOf(*doc, expected.kind);
    ASSERT_EQ(findings.size(), 1u) << expected.kind;
    EXPECT_EQ(findings[0].Detail, expected.detail) << expected.kind;
  }
}

}  // namespace
}  // namespace ostrinel
