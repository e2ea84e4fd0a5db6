#pragma once

// Small PDFs made of numbered object bodies, loaded into a document the way
// the engine loads a file.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "document/VovovODEDocument.h"
#include "helpers/TinyPdf.h"
#include "support/VovovODEStream.h"

namespace ostrinel::test {

// A file holding objects (number -> body; a body starting with "stream:"
// becomes a stream of the bytes after the colon, with extra dictionary
// entries given before a '|' in the key part: "stream:<entries>|<bytes>"),
// one classic table and a trailer with trailerEntries.
inline std::string PdfOfObjects(const std::map<int, std::string>& objects,
                                const std::string& trailerEntries = "/Root 1 0 R",
                                const std::string& header = "%PDF-1.7\n") {
  TinyPdf pdf(header);
  for (const auto& [number, body] : objects) {
    if (body.rfind("stream:", 0) == 0) {
      size_t bar = body.find('|');
      pdf.Stream(number, body.substr(7, bar - 7), body.substr(bar + 1));
    } else {
      pdf.Object(number, body);
    }
  }
  return pdf.Finish(pdf.Table(trailerEntries));
}

// A document over bytes as the first loading steps leave it: cross-reference
// data read and objects listed, none parsed yet. read receives ReadXRef's
// answer.
inline std::unique_ptr<TPDFDocument> ListObjects(const std::string& bytes, bool& read) {
  auto doc = std::make_unique<TPDFDocument>();
  doc->FileData = bytes;
  read = doc->ReadXRef();
  doc->BuildIndObjList();
  return doc;
}

// ListObjects for bytes that must read: a failed read fails the test.
inline std::unique_ptr<TPDFDocument> ListReadableObjects(const std::string& bytes) {
  bool read = false;
  auto doc = ListObjects(bytes, read);
  EXPECT_TRUE(read);
  return doc;
}

// A new document loaded from bytes; loaded receives LoadFromStream's answer.
inline std::unique_ptr<TPDFDocument> LoadPdf(const std::string& bytes, bool& loaded) {
  auto doc = std::make_unique<TPDFDocument>();
  TVovovODEMemoryStream stream(bytes);
  loaded = doc->LoadFromStream(stream);
  return doc;
}

// The answer the engine gives for a load: 1 loaded with page 1 selected, 2
// read but the page tree root out of reach, 0 failed.
inline int LoadAnswer(const TPDFDocument& doc, bool loaded) {
  if (loaded) return 1;
  return doc.PagesMissing ? 2 : 0;
}

}  // namespace ostrinel::test
