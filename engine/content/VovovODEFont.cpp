#include "content/VovovODEFont.h"

#include <iterator>
#include <utility>

#include "structure/VovovODEStructure.h"
#include "support/VovovODERandomTag.h"

namespace ostrinel {

namespace sf = standard_fonts;

namespace {

constexpr int kLatinFirstCode = 24;
constexpr int kLatinLastCode = 255;
// WinAnsi's no-break space has no glyph of its own; it is set as the space.
constexpr int kNoBreakSpaceCode = 160;
constexpr int kSpaceCode = 32;
constexpr char kResourceNamePrefix[] = "VovovODEF";

// Width of the glyph at code in encoding in Latin font fontIndex; 0 when no glyph
// has that code. No glyph has code 0, which marks a glyph missing from an encoding.
int LatinWidth(sf::TPDFLatinEncoding encoding, int code, int fontIndex) {
  for (const sf::TPDFLatinGlyph& glyph : sf::kLatinGlyphs) {
    if (glyph.Codes[encoding] == code) return glyph.Widths[fontIndex];
  }
  return 0;
}

}  // namespace

TPDFFont::TPDFFont(TPDFStructure& store, std::string resourceName)
    : store_(store), resourceName_(std::move(resourceName)) {}

bool TPDFFont::SetStandardFont(const std::string& name, int number) {
  if (number < 1 || number > sf::kStandardFontCount) return false;
  standardIndex_ = number - 1;
  baseFontName_ = name;
  fontDictionary_ = store_.MakeDictionary();
  fontDictionary_->SetValue("Type", store_.MakeName("Font"));
  fontDictionary_->SetValue("Subtype", store_.MakeName("Type1"));
  fontDictionary_->SetValue("BaseFont", store_.MakeName(name));
  if (name == "Symbol") {
    LoadSymbolicWidths(sf::kSymbolWidths);
  } else if (name == "ZapfDingbats") {
    LoadSymbolicWidths(sf::kZapfDingbatsWidths);
  } else {
    fontDictionary_->SetValue("Encoding", store_.MakeName("WinAnsiEncoding"));
    LoadWidths(sf::leWinAnsi);
  }
  metrics_ = sf::kStandardFontMetrics[standardIndex_];
  RegisterDictionary();
  return true;
}

void TPDFFont::LoadWidths(sf::TPDFLatinEncoding encoding) {
  firstCode_ = kLatinFirstCode;
  lastCode_ = kLatinLastCode;
  widths_.assign(kLatinLastCode - kLatinFirstCode + 1, 0);
  // A name that disagrees with its number can leave a symbolic index here.
  if (standardIndex_ < 0 || standardIndex_ >= sf::kLatinFontCount) return;
  for (int code = kLatinFirstCode; code <= kLatinLastCode; ++code) {
    int lookup = encoding == sf::leWinAnsi && code == kNoBreakSpaceCode ? kSpaceCode : code;
    widths_[code - kLatinFirstCode] = LatinWidth(encoding, lookup, standardIndex_);
  }
}

void TPDFFont::LoadSymbolicWidths(const std::uint16_t (&widths)[sf::kSymbolicWidthCount]) {
  firstCode_ = sf::kSymbolicFirstCode;
  lastCode_ = sf::kSymbolicLastCode;
  widths_.assign(std::begin(widths), std::end(widths));
}

void TPDFFont::RegisterDictionary() {
  if (!store_.OnNewIndirectObject) return;
  int32_t objectNumber = 0;
  int32_t generation = 0;
  store_.OnNewIndirectObject(nullptr, objectNumber, generation, fontDictionary_);
  fontReference_ = store_.MakeIndRef(objectNumber, generation);
  ready_ = true;
}

TPDFFont* AddStandardFontTo(TPDFStructure& store, std::vector<std::unique_ptr<TPDFFont>>& fonts,
                            std::int32_t& fontCounter, int index) {
  if (index < 0 || index >= sf::kStandardFontCount) return nullptr;
  ++fontCounter;
  auto font = std::make_unique<TPDFFont>(store, kResourceNamePrefix + MakeRandomTag());
  font->SetStandardFont(sf::kStandardFontNames[index], index + 1);
  fonts.push_back(std::move(font));
  return fonts.back().get();
}

}  // namespace ostrinel
