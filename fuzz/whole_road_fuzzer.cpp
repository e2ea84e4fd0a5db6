// Arbitrary bytes along the whole road a file takes through `show` and
// `remove --all`: loaded from memory, its findings, information entries and
// packet read, every kind removed, saved into memory, and the saved bytes
// loaded again and listed. Nothing may crash or hang, and no document may
// decode more than its budget: a few kilobytes that inflate to gigabytes
// stop there, and once the budget is spent the answers are failures.
//
// A save that writes bytes which then do not load is no crash (the remove's
// check refuses such a file), but each is a file that cannot be cleaned: the
// target counts them and prints the count at exit. With the environment
// variable OSTRINEL_FUZZ_UNLOADABLE_DIR naming a folder, the first inputs
// that gave one are kept there as reproducers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "document/VovovODEDocument.h"
#include "facade/VovovODE.h"
#include "support/VovovODEStream.h"

namespace {

using namespace ostrinel;

// Reproducers kept per run: the first few show a fault; thousands of copies
// of the same one would only fill the disk.
constexpr int kMaxKeptReproducers = 16;

struct TRoadCounts {
  long Saved = 0;
  long Unloadable = 0;
  long PagesChanged = 0;
};

TRoadCounts& Counts() {
  static TRoadCounts counts;
  return counts;
}

void ReportCounts() {
  const TRoadCounts& counts = Counts();
  std::fprintf(stderr, "whole road: %ld saves, %ld did not load again, %ld changed the page count\n",
               counts.Saved, counts.Unloadable, counts.PagesChanged);
}

void KeepReproducer(const std::string& input, const char* what) {
  const char* folder = std::getenv("OSTRINEL_FUZZ_UNLOADABLE_DIR");
  static int kept = 0;
  if (folder == nullptr || *folder == '\0' || kept >= kMaxKeptReproducers) return;
  const std::string name = std::string(folder) + "/" + what + "-" + std::to_string(kept++) + ".pdf";
  std::ofstream(name, std::ios::binary) << input;
}

// The budget's contract: once spent, every answer is a failure that says why.
void CheckSpentBudget(TVovovODE& engine, const TPDFDecodeBudget& budget, bool answered) {
  if (budget.Exhausted() && (answered || engine.LastFailure() != budget.Reason())) std::abort();
}

// Loads the saved bytes as `remove`'s check does and lists them as `show`
// would.
void ReloadSaved(const std::string& input, const std::string& saved, int pages) {
  TVovovODE engine;
  TVovovODEMemoryStream file(saved);
  ++Counts().Saved;
  if (engine.LoadFromStream(file) != 1) {
    ++Counts().Unloadable;
    KeepReproducer(input, "unloadable");
    return;
  }
  if (engine.GetPageCount() != pages) {
    ++Counts().PagesChanged;
    KeepReproducer(input, "pages-changed");
  }
  const TPDFDecodeBudget& budget = engine.SelectedDocument()->DecodeBudget;
  CheckSpentBudget(engine, budget, !engine.ListFindings().empty());
  if (budget.Spent() > budget.Total()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool reporting = std::atexit(ReportCounts) == 0;
  (void)reporting;
  const std::string input(reinterpret_cast<const char*>(data), size);
  TVovovODE engine;
  TVovovODEMemoryStream file(input);
  if (engine.LoadFromStream(file) != 1) return 0;
  TPDFDocument& document = *engine.SelectedDocument();
  const TPDFDecodeBudget& budget = document.DecodeBudget;
  CheckSpentBudget(engine, budget, !engine.ListFindings().empty());
  CheckSpentBudget(engine, budget, !engine.GetInformation().empty());
  std::string packet;
  engine.ReadXMPMetadata(packet);
  CheckSpentBudget(engine, budget, engine.RemoveAllMetadata() != 0);
  const int pages = engine.GetPageCount();
  TVovovODEMemoryStream written;
  const bool saved = document.SaveToStream(written);
  if (budget.Spent() > budget.Total()) std::abort();
  if (saved && !budget.Exhausted()) ReloadSaved(input, written.TakeData(), pages);
  return 0;
}
