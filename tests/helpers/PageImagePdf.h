#pragma once

// A one-page file whose page draws one image, loaded as the engine loads a file:
// the fixture of the image finders' tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/VovovODEDocument.h"
#include "document/VovovODEIndObj.h"
#include "helpers/LoadedPdf.h"
#include "helpers/OnePagePdf.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel::test {

// The page draws image object 4, a side x side stream with the given dictionary
// entries and raw data.
inline std::unique_ptr<TPDFDocument> LoadPageImage(const std::string& entries,
                                                   const std::string& data, int side) {
  const std::string size = "/Width " + std::to_string(side) + " /Height " + std::to_string(side);
  std::string file =
      PdfOfObjects(OnePage("", "/Resources << /XObject << /Im 4 0 R >> >>",
                           {{4, "stream:/Subtype /Image " + size + " " + entries + "|" + data}}));
  bool loaded = false;
  auto doc = LoadPdf(file, loaded);
  EXPECT_TRUE(loaded);
  return doc;
}

// The image of LoadPageImage's page.
inline TPDFStream* PageImage(TPDFDocument& doc) {
  return PDFCast<TPDFStream>(doc.FindIndObj(4)->GetObject());
}

}  // namespace ostrinel::test
