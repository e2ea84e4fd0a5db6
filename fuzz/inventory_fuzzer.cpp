// Arbitrary bytes as a file to show and clean: the packet, the findings of
// every kind, the removal of every kind and a save into memory, as `show`
// and `remove --all` run them. Nothing may crash or hang, and no document may
// decode more than its budget: a few kilobytes that inflate to gigabytes
// stop there, and once the budget is spent the answers are failures.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/VovovODEDocument.h"
#include "facade/VovovODE.h"
#include "support/VovovODEStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrinel;
  TVovovODE engine;
  TVovovODEMemoryStream file(std::string(reinterpret_cast<const char*>(data), size));
  if (engine.LoadFromStream(file) != 1) return 0;
  TPDFDocument& document = *engine.SelectedDocument();
  const TPDFDecodeBudget& budget = document.DecodeBudget;
  std::string packet;
  engine.ReadXMPMetadata(packet);
  const bool listed = !engine.ListFindings().empty();
  if (budget.Exhausted() && (listed || engine.LastFailure() != budget.Reason())) std::abort();
  const int removed = engine.RemoveAllMetadata();
  if (budget.Exhausted() && removed != 0) std::abort();
  TVovovODEMemoryStream written;
  document.SaveToStream(written);
  if (budget.Spent() > budget.Total()) std::abort();
  return 0;
}
