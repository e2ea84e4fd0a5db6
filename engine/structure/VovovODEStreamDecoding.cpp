// GetDecodedData: a stream's data run through the filters of its /Filter
// list that the engine knows (Flate with predictors, LZW, ASCII85, ASCII hex),
// in order (VovovODEStreamFilters.cpp). Any other filter passes its input on
// unchanged. Every decoding is charged to the store's decode budget.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "filters/VovovODEDecodeBudget.h"
#include "structure/VovovODEStreamFilters.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {

// Each stage may produce the whole limit, or what is left of the budget when
// that is less; a stage that passes the budget's share spends the budget,
// and the data then decodes to nothing without *limitPassed: no purpose's
// limit was passed, the document is not read further.
std::string TPDFStream::GetDecodedData(size_t limit, bool* limitPassed) {
  std::vector<TStreamFilter> filters = ReadStreamFilters(dictionary_);
  TPDFDecodeBudget* budget = Store()->DecodeBudget();
  std::string data(RawDataView());
  for (const TStreamFilter& filter : filters) {
    const size_t allowed = budget != nullptr ? budget->Allowed(limit) : limit;
    bool passed = false;
    std::optional<std::string> decoded = ApplyStreamFilter(filter, data, allowed, &passed);
    if (!decoded) continue;
    data = std::move(*decoded);
    const uint64_t produced = passed ? uint64_t{allowed} + 1 : data.size();
    if (budget != nullptr && !budget->Charge(produced)) return std::string();
    if (passed) {
      if (limitPassed != nullptr) *limitPassed = true;
      return std::string();
    }
  }
  if (data.size() <= limit) return data;
  if (limitPassed != nullptr) *limitPassed = true;
  return std::string();
}

}  // namespace ostrinel
