// Packet bytes through the XMP summary reader: it either fills the rows or
// refuses the text with a message, never both, and every row it fills is
// one of the summary's.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Summary.h"
#include "SummaryView.h"
#include "XmpSummaryReader.h"

namespace {

class TCountingView : public ostrinel::SummaryView {
 public:
  void ShowMessage(const std::string&) override {}
  void SummaryRowChanged(int row) override {
    if (row < 0 || row >= rows) std::abort();
  }
  int rows = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ostrinel::Summary summary;
  summary.Reset();
  TCountingView view;
  view.rows = static_cast<int>(summary.rows.size());
  ostrinel::XmpSummaryReader reader(summary, view);
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool read = reader.FillSummary(text, &error);
  if (read != error.empty()) std::abort();
  if (static_cast<int>(summary.rows.size()) != view.rows) std::abort();
  return 0;
}
