#pragma once

#include <string>

namespace ostrinel {

// What the summary reader asks of the window that shows the summary.
class SummaryView {
 public:
  virtual ~SummaryView() = default;

  // Shows text in an information message box and returns once it is dismissed.
  virtual void ShowMessage(const std::string& text) = 0;
  // The value of summary row `row` changed; the row is to be repainted.
  virtual void SummaryRowChanged(int row) = 0;
};

}  // namespace ostrinel
