#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/VovovODEStandardFontTables.h"

namespace ostrinel {

class TPDFDictionary;
class TPDFIndRef;
class TPDFStructure;

// A standard Type1 font resource of a document: its font dictionary, registered as
// an indirect object of the document, the name under which pages list it, and the
// glyph widths and metrics used to measure text set in it.
class TPDFFont {
 public:
  // store must outlive the font; the document owns both.
  TPDFFont(TPDFStructure& store, std::string resourceName);
  TPDFFont(const TPDFFont&) = delete;
  TPDFFont& operator=(const TPDFFont&) = delete;

  // Makes the font standard font number (standard index + 1, 1 to 14) named name:
  // builds the dictionary /Type /Font /Subtype /Type1 /BaseFont /<name> (with
  // /Encoding /WinAnsiEncoding unless name is Symbol or ZapfDingbats), the widths
  // and the metrics, and registers the dictionary through the store's new-object
  // handler. Returns false, changing nothing, when number is outside 1 to 14. When
  // the store has no handler the dictionary is built but not registered: the font
  // stays not ready and has no FontReference.
  bool SetStandardFont(const std::string& name, int number);
  // Widths of codes 24 to 255 in encoding for the Latin font of the standard index
  // given to SetStandardFont; 0 for codes without a glyph. In WinAnsi, code 160 (the
  // no-break space) is measured as the space.
  void LoadWidths(standard_fonts::TPDFLatinEncoding encoding);
  // Widths of codes 32 to 254 from a symbolic font's table.
  void LoadSymbolicWidths(const std::uint16_t (&widths)[standard_fonts::kSymbolicWidthCount]);

  const std::string& ResourceName() const { return resourceName_; }
  const std::string& BaseFontName() const { return baseFontName_; }
  // The reference to the registered font dictionary; nil until the font is ready.
  TPDFIndRef* FontReference() const { return fontReference_; }
  bool IsReady() const { return ready_; }
  TPDFDictionary* FontDictionary() const { return fontDictionary_; }
  int FirstCode() const { return firstCode_; }
  int LastCode() const { return lastCode_; }
  // Width of each code from FirstCode to LastCode, in thousandths of the text size.
  const std::vector<int>& Widths() const { return widths_; }
  const standard_fonts::TPDFStandardFontMetrics& Metrics() const { return metrics_; }

 private:
  void RegisterDictionary();

  TPDFStructure& store_;
  std::string resourceName_;
  std::string baseFontName_;
  TPDFIndRef* fontReference_ = nullptr;  // owned by the store
  bool ready_ = false;
  std::vector<int> widths_;
  int firstCode_ = 0;
  int lastCode_ = 0;
  int standardIndex_ = -1;
  standard_fonts::TPDFStandardFontMetrics metrics_{};
  TPDFDictionary* fontDictionary_ = nullptr;  // owned by the store
};

// The document's AddStandardFont, on the parts of the document it needs: counts the
// font in fontCounter, makes a font named "VovovODEF" + MakeRandomTag() in store as
// standard font index (0 to 13), appends it to fonts and returns it (owned by
// fonts). Returns nil, changing nothing, for an index outside 0 to 13.
TPDFFont* AddStandardFontTo(TPDFStructure& store, std::vector<std::unique_ptr<TPDFFont>>& fonts,
                            std::int32_t& fontCounter, int index);

}  // namespace ostrinel
