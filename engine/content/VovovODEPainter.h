#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>

namespace ostrinel {

class TPDFFont;
class TPDFStructure;

// The content text of the selected page of a page tree, and the graphics state
// that a drawing operation writes into it before its own operators. The page tree
// owns one painter, loads it with the page's content on every page selection and
// stores GetContent back into the page when OnChange fires.
class TPDFPainter {
 public:
  // The graphics-state operator texts, as GraphicsStateText names them.
  enum TGraphicsStateItem {
    gsFillColour,
    gsSecondFillColour,
    gsStrokeColour,
    gsLineWidth,
    gsDashPattern,
    gsHorizontalScaling,
    gsTextRise,
    gsWordAndCharSpacing,
    gsThirdFillColour,
    gsSecondStrokeColour,
    gsItemCount
  };
  // Parts of the graphics state still to be written into the content before the
  // next drawing operation. The last three belong to the font.
  enum TStateFlag {
    sfFillColour,
    sfStrokeColour,
    sfLineWidth,
    sfDashPattern,
    sfHorizontalScaling,
    sfTextRise,
    sfSpacing,
    sfFont,
    sfFontSize,
    sfFontResource,
    sfFlagCount
  };
  using TChangeHandler = std::function<void()>;

  // Digits after the point of operands when there is no object store to ask.
  static constexpr int kDefaultNumberPrecision = 4;

  // A reset painter: empty content, no font, OnChange unset.
  TPDFPainter();
  TPDFPainter(const TPDFPainter&) = delete;
  TPDFPainter& operator=(const TPDFPainter&) = delete;

  // The graphics state to its defaults, no font, FontSize 0, empty content, every
  // state-changed flag set, changes no longer held; then NotifyChanged.
  void ResetPainter();
  // The operator texts and the numeric state to their defaults.
  void ResetGraphicsState();
  void MarkStateChanged();
  // Calls OnChange when one is set and changes are not held.
  void NotifyChanged();

  // While at least one BeginUpdate is not yet matched by EndUpdate, NotifyChanged
  // does nothing. EndUpdate without a BeginUpdate does nothing.
  void BeginUpdate();
  void EndUpdate();

  // Replaces the content with text; a non-empty text that does not end in a space
  // gets one, so operators appended later stay apart from it.
  void LoadContent(const std::string& text);
  // The content, ending with a line feed (a single line feed when empty).
  std::string GetContent() const;
  // Appends text and then, when extra is not 0, the byte extra.
  void AppendContent(const std::string& text, char extra = 0);

  // number as PDF writes it with the painter's precision, followed by a space.
  std::string FormatOperand(double number) const;
  // Makes font current at size (1 when size is not above 0) and builds the font
  // operator text "/<ResourceName> <size> Tf". font must outlive its use here; the
  // document's font list keeps it. Writes nothing into the content.
  void SetFont(TPDFFont& font, double size);

  // Takes the number precision of store, or kDefaultNumberPrecision without one.
  void TakeNumberPrecision(const TPDFStructure* store);
  void SetOnChange(TChangeHandler handler) { onChange_ = std::move(handler); }

  TPDFFont* CurrentFont() const { return font_; }
  double FontSize() const { return fontSize_; }
  const std::string& FontOperatorText() const { return fontOperatorText_; }
  const std::string& GraphicsStateText(TGraphicsStateItem item) const { return stateTexts_[item]; }
  bool StateChanged(TStateFlag flag) const { return stateChanged_[flag]; }
  double HorizontalScaling() const { return horizontalScaling_; }
  int NumberPrecision() const { return numberPrecision_; }

 private:
  std::string contentBuffer_;
  TPDFFont* font_ = nullptr;  // owned by the document's font list
  double fontSize_ = 0;
  std::string fontOperatorText_;
  std::array<std::string, gsItemCount> stateTexts_;
  std::array<bool, sfFlagCount> stateChanged_{};
  double horizontalScaling_ = 100;
  int hold_ = 0;
  TChangeHandler onChange_;
  int numberPrecision_ = kDefaultNumberPrecision;
};

}  // namespace ostrinel
