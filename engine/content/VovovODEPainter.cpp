/*
 * Holds a page's content text and, beside it, the graphics state as ready-made operator texts with
 * flags for the parts still to be written. Loading or appending content and setting a font do not
 * call the change handler; it runs through NotifyChanged, which ResetPainter also calls. Setting a
 * font only prepares its operator text and raises its flags.
 */
#include "content/VovovODEPainter.h"

#include "content/VovovODEFont.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODENumberText.h"

namespace ostrinel {
namespace {

// Operator texts of the default graphics state, by TGraphicsStateItem.
constexpr const char* kDefaultStateTexts[TPDFPainter::gsItemCount] = {
    "0 0 0 rg", "1 1 1 rg",  "0 0 0 RG",       "1 w",      "[] 0 d", "100 Tz",
    "0 Ts",     "0 Tw 0 Tc", "0.5 0.5 0.5 rg", "0 0 0 RG",
};

}  // namespace

TPDFPainter::TPDFPainter() {
  ResetPainter();
}

void TPDFPainter::ResetPainter() {
  ResetGraphicsState();
  font_ = nullptr;
  fontSize_ = 0;
  fontOperatorText_.clear();
  contentBuffer_.clear();
  MarkStateChanged();
  // Cleared before notifying, so a reset reaches the handler even inside an open BeginUpdate.
  hold_ = 0;
  NotifyChanged();
}

void TPDFPainter::ResetGraphicsState() {
  for (int item = 0; item < gsItemCount; ++item) stateTexts_[item] = kDefaultStateTexts[item];
  horizontalScaling_ = 100;
}

void TPDFPainter::MarkStateChanged() {
  stateChanged_.fill(true);
}

void TPDFPainter::NotifyChanged() {
  if (hold_ == 0 && onChange_) onChange_();
}

void TPDFPainter::BeginUpdate() {
  ++hold_;
}

void TPDFPainter::EndUpdate() {
  // Reaching 0 does not notify: a NotifyChanged dropped during the hold is not replayed, so it has
  // to be called again afterwards.
  if (hold_ > 0) --hold_;
}

void TPDFPainter::LoadContent(const std::string& text) {
  contentBuffer_ = text;
  if (!text.empty() && text.back() != ' ') contentBuffer_ += ' ';
}

std::string TPDFPainter::GetContent() const {
  // Works on a copy, so the added line feed stays out of the buffer: "q" is loaded as "q " and
  // returned as "q \n".
  std::string content = contentBuffer_;
  if (content.empty() || content.back() != '\n') content += '\n';
  return content;
}

void TPDFPainter::AppendContent(const std::string& text, char extra) {
  contentBuffer_ += text;
  if (extra != 0) contentBuffer_ += extra;
}

std::string TPDFPainter::FormatOperand(double number) const {
  return FormatPDFNumber(numberPrecision_, number) + ' ';
}

void TPDFPainter::SetFont(TPDFFont& font, double size) {
  // The negated test also turns NaN into 1.
  if (!(size > 0)) size = 1;
  font_ = &font;
  fontSize_ = size;
  // FormatOperand supplies the space before Tf. The text keeps the precision in force now;
  // TakeNumberPrecision does not rebuild it.
  fontOperatorText_ = "/" + font.ResourceName() + " " + FormatOperand(size) + "Tf";
  stateChanged_[sfFont] = true;
  stateChanged_[sfFontSize] = true;
  stateChanged_[sfFontResource] = true;
}

void TPDFPainter::TakeNumberPrecision(const TPDFStructure* store) {
  numberPrecision_ = store != nullptr ? store->NumberPrecision() : kDefaultNumberPrecision;
}

}  // namespace ostrinel
