#include "document/VovovODEIndObj.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/VovovODEDocument.h"
#include "helpers/AcceptedKey.h"
#include "helpers/LoadedPdf.h"
#include "helpers/TinyPdf.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

using ostrinel::test::AcceptKey;
using ostrinel::test::ListReadableObjects;
using ostrinel::test::Sealed;
using ostrinel::test::SealedHex;
using ostrinel::test::TinyPdf;

TPDFObject* ObjectOf(TPDFDocument& doc, int32_t number) {
  TPDFIndObj* obj = doc.FindIndObj(number);
  return obj != nullptr ? obj->GetObject() : nullptr;
}

TEST(TakeNumberTest, TakesTheLeadingNumberToken) {
  struct Case {
    std::string text, token, rest;
  } cases[] = {
      {"12 0 obj", "12", " 0 obj"},
      {"\r\n 12 0 obj", "12", " 0 obj"},
      // Bytes before the first digit are dropped, an "endobj" too.
      {"endobj\n12 0 obj", "12", " 0 obj"},
      {"1.5 x", "1.5", " x"},
      // The token never takes the last byte.
      {"12", "1", "2"},
      {"5", "", "5"},
      {"abc", "", "c"},
      {"", "", ""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string text = cases[i].text;
    EXPECT_EQ(TPDFIndObj::TakeNumber(text), cases[i].token) << "row " << i;
    EXPECT_EQ(text, cases[i].rest) << "row " << i;
  }
}

TEST(TakeKeywordTest, TakesTheKeywordAndTheWhiteSpaceAfterIt) {
  struct Case {
    std::string text, keyword, rest;
  } cases[] = {
      {" obj\n<< >>", "obj", "<< >>"},
      {"\r\nobj \r\n 5", "obj", "5"},
      // "obj" directly followed by a dictionary, an array or a name.
      {" obj<</A 1>>", "obj", "<</A 1>>"},
      {" obj[1]", "obj", "[1]"},
      {" obj/Name", "obj", "/Name"},
      // Any delimiter ends the keyword.
      {" obj(text)", "obj", "(text)"},
      {" obj<AB>", "obj", "<AB>"},
      {" objx 1", "objx", "1"},
      {" obj", "", "obj"},
      {"x", "", "x"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string text = cases[i].text;
    EXPECT_EQ(TPDFIndObj::TakeKeyword(text), cases[i].keyword) << "row " << i;
    EXPECT_EQ(text, cases[i].rest) << "row " << i;
  }
}

TEST(ParseTest, ReadsTheObjectAfterItsHeader) {
  struct Case {
    const char* shows;
    std::string text;  // the text of object 1
    std::string expected;
  } cases[] = {
      {"dictionary-after-obj", "1 0 obj<</A 1>>endobj\n", "<<\n/A 1\n>>\n"},
      {"array-after-obj", "1 0 obj[1 2]endobj\n", "[ 1 2 ]"},
      {"name-after-obj", "1 0 obj/Name endobj\n", "/Name"},
      {"string-after-obj", "1 0 obj(text)endobj\n", "(text)"},
      {"other-number", "2 0 obj 5 endobj\n", "null"},
      {"other-generation", "1 3 obj 5 endobj\n", "null"},
      {"other-keyword", "1 0 R 5 endobj\n", "null"},
      // Headers that run into or past the first few hundred bytes read as
      // they would from the whole text.
      {"white-space-past-header", "1 0 obj" + std::string(400, ' ') + "(far)endobj\n", "(far)"},
      {"junk-before-header", std::string(400, '%') + "1 0 obj(late)endobj\n", "(late)"},
      {"long-number", std::string(300, '0') + "1 0 obj(zeros)endobj\n", "(zeros)"},
      {"keyword-without-end", "1 0 objx" + std::string(400, 'x'), "null"},
  };
  for (const Case& c : cases) {
    TinyPdf pdf;
    pdf.offsets[1] = pdf.Append(c.text);
    auto doc = ListReadableObjects(pdf.Finish(pdf.Table("")));
    TPDFObject* obj = ObjectOf(*doc, 1);
    ASSERT_NE(obj, nullptr) << c.shows;
    EXPECT_EQ(obj->Serialize(), c.expected) << c.shows;
    EXPECT_TRUE(obj->IsIndirect()) << c.shows;
  }
}

TEST(ParseTest, CutsStreamDataByLengthAndEndstream) {
  // 20 bytes with a line end at 10 and a blank at 16.
  const std::string data = "0123456789\n12345 789";
  struct Case {
    const char* shows;
    std::string length;  // the /Length entry of object 1
    std::string tail;    // what follows the data
    std::string expected;
  } cases[] = {
      {"exact-length", "20", "\nendstream", data},
      // Object 2 comes later in the file.
      {"indirect-length", "2 0 R", "\nendstream", data},
      // Too short: the data runs up to "endstream", its line end included;
      // a line end or blank of the data where /Length ends stays data.
      {"length-10-bytes-short", "10", "\nendstream", data + "\n"},
      {"length-short-at-a-blank", "16", "\r\nendstream", data + "\r\n"},
      {"length-short-at-a-digit", "5", "\nendstream", data + "\n"},
      // One blank is skipped, and the rest up to "endstream" is data.
      {"two-blanks-and-crlf", "20", "  \r\nendstream", data + "  \r"},
      // Too long, past "endstream": the data ends at the first "endstream",
      // without its line end, instead of being lost.
      {"length-past-endstream", "40", "\nendstream", data},
      {"length-past-the-object", "4000", "\r\nendstream", data},
  };
  for (const Case& c : cases) {
    TinyPdf pdf;
    pdf.Object(1, "<< /Length " + c.length + " >>\nstream\r\n" + data + c.tail);
    pdf.Object(2, "20");
    auto doc = ListReadableObjects(pdf.Finish(pdf.Table("")));
    auto* stream = PDFCast<TPDFStream>(ObjectOf(*doc, 1));
    ASSERT_NE(stream, nullptr) << c.shows;
    EXPECT_EQ(stream->GetRawData(), c.expected) << c.shows;
    auto* length = PDFCast<TPDFNumeric>(stream->GetDictionary()->GetValue("Length"));
    ASSERT_NE(length, nullptr) << c.shows;
    EXPECT_EQ(length->GetInteger(), static_cast<int64_t>(c.expected.size())) << c.shows;
  }
}

TEST(ParseTest, StreamWithoutUsableLengthIsItsDictionary) {
  struct Case {
    const char* shows;
    std::string length;
    std::string tail;
  } cases[] = {
      {"length-to-itself", "1 0 R", "\nendstream"},
      {"length-missing-object", "9 0 R", "\nendstream"},
      {"length-not-a-number", "/Ten", "\nendstream"},
      {"no-endstream", "5", "\nendobj"},
  };
  for (const Case& c : cases) {
    TinyPdf pdf;
    pdf.Object(1, "<< /Length " + c.length + " >>\nstream\nhello" + c.tail);
    auto doc = ListReadableObjects(pdf.Finish(pdf.Table("")));
    TPDFObject* obj = ObjectOf(*doc, 1);
    ASSERT_NE(obj, nullptr) << c.shows;
    EXPECT_EQ(obj->Kind(), TPDFDictionary::kKind) << c.shows;
  }
}

TEST(ParseTest, OffsetsThatMissTheHeader) {
  struct Case {
    const char* shows;
    int64_t shift;  // added to the true offset of object 12
    bool found;
  } cases[] = {
      {"offset-on-white-space-before", -2, true},
      {"offset-into-endobj-before", -8, true},
      {"offset-into-object-number", 1, false},
  };
  for (const Case& c : cases) {
    TinyPdf pdf;
    pdf.Object(11, "(first)");
    pdf.Append("\n\n");
    pdf.Object(12, "(second)");
    pdf.offsets[12] += c.shift;
    auto doc = ListReadableObjects(pdf.Finish(pdf.Table("")));
    TPDFObject* obj = ObjectOf(*doc, 12);
    ASSERT_NE(obj, nullptr) << c.shows;
    EXPECT_EQ(obj->Kind() == TPDFString::kKind, c.found) << c.shows;
  }
}

// A /Length that leads into a long chain of other objects is resolved only
// so deep; the objects further down stay unparsed until asked for.
TEST(ParseTest, DeepLengthChainsEndWithoutExhaustingTheStack) {
  constexpr int kChain = 300;
  TinyPdf pdf;
  for (int n = 1; n < kChain; ++n) {
    pdf.Object(n, "<< /Length " + std::to_string(n + 1) + " 0 R >>\nstream\nabc\nendstream");
  }
  pdf.Object(kChain, "3");
  auto doc = ListReadableObjects(pdf.Finish(pdf.Table("")));
  ASSERT_NE(ObjectOf(*doc, 1), nullptr);
  TPDFIndObj* deep = doc->FindIndObj(kChain - 1);
  EXPECT_FALSE(deep->Parsed);
  EXPECT_EQ(deep->GetObject()->Kind(), TPDFStream::kKind);
}

// Object 1 a string, 2 a metadata stream and 3 another stream, each stored
// encrypted under its own key.
std::string EncryptedFile() {
  TinyPdf pdf;
  pdf.Object(1, SealedHex(1, "secret"));
  pdf.Stream(2, "/Type /Metadata", Sealed(2, "<x:xmpmeta/>"));
  pdf.Stream(3, "/Subtype /Form", Sealed(3, "0 0 m"));
  return pdf.Finish(pdf.Table(""));
}

std::string PlainBytes(TPDFObject* obj) {
  if (auto* text = PDFCast<TPDFString>(obj)) return text->GetBytes();
  if (auto* stream = PDFCast<TPDFStream>(obj)) return stream->GetRawData();
  return "?";
}

TEST(DecryptTest, DecryptsOnceAndEncryptsBack) {
  struct Case {
    int32_t number;
    bool encryptMetadata;
    std::string plain;  // after Decrypt
  } cases[] = {
      {1, true, "secret"},
      {3, true, "0 0 m"},
      {2, true, "<x:xmpmeta/>"},
      // Metadata stored plain is left as it is.
      {2, false, Sealed(2, "<x:xmpmeta/>")},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto doc = ListReadableObjects(EncryptedFile());
    AcceptKey(*doc);
    doc->Encryption.EncryptMetadata = cases[i].encryptMetadata;
    TPDFIndObj* obj = doc->FindIndObj(cases[i].number);
    const std::string stored = PlainBytes(obj->GetObject());
    obj->Decrypt();
    obj->Decrypt();
    EXPECT_TRUE(obj->Decrypted) << "row " << i;
    EXPECT_EQ(PlainBytes(obj->Object), cases[i].plain) << "row " << i;
    obj->Encrypt();
    EXPECT_FALSE(obj->Decrypted) << "row " << i;
    EXPECT_EQ(PlainBytes(obj->Object), stored) << "row " << i;
  }
}

TEST(DecryptTest, NothingChangesWithoutAnAcceptedPassword) {
  auto doc = ListReadableObjects(EncryptedFile());
  AcceptKey(*doc);
  doc->AcceptedPassword.clear();
  TPDFIndObj* obj = doc->FindIndObj(1);
  obj->Decrypt();
  EXPECT_FALSE(obj->Decrypted);
  EXPECT_EQ(PlainBytes(obj->Object), Sealed(1, "secret"));
}

}  // namespace
}  // namespace ostrinel
