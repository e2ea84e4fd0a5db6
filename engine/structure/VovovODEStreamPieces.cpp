#include "structure/VovovODEStreamPieces.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "filters/VovovODEDecodeBudget.h"
#include "filters/VovovODEFlate.h"
#include "structure/VovovODEStreamFilters.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

// What the stages of one decoding share: the limit of each stage's output,
// the budget (nil for none), and how the decoding ended.
struct TRun {
  size_t Limit = 0;
  TPDFDecodeBudget* Budget = nullptr;
  TPiecesEnd End = TPiecesEnd::kWhole;

  bool Stop(TPiecesEnd end) {
    End = end;
    return false;
  }
};

// The output of one stage: charged to the budget and counted against the
// limit as it comes, then handed to the next stage or the caller's sink.
class TOutput {
 public:
  TOutput(TRun& run, TPieceSink next) : run_(run), next_(std::move(next)) {}

  bool Emit(std::string_view piece) {
    produced_ += piece.size();
    if (run_.Budget != nullptr && !run_.Budget->Charge(piece.size())) {
      return run_.Stop(TPiecesEnd::kBudgetSpent);
    }
    if (produced_ > run_.Limit) return run_.Stop(TPiecesEnd::kLimitPassed);
    return piece.empty() || next_(piece);
  }

 private:
  TRun& run_;
  TPieceSink next_;
  uint64_t produced_ = 0;
};

// One filter of the list: takes its input in pieces and emits its output.
class TStage {
 public:
  TStage(TRun& run, TPieceSink next) : run_(run), output_(run, std::move(next)) {}
  virtual ~TStage() = default;
  TStage(const TStage&) = delete;
  TStage& operator=(const TStage&) = delete;

  // The next piece of input; false to stop.
  virtual bool Push(std::string_view piece) = 0;
  // After the last piece of input; false to stop.
  virtual bool Finish() { return true; }

 protected:
  TRun& run_;
  TOutput output_;
};

// Flate without a predictor, inflated as its input comes.
class TInflateStage final : public TStage {
 public:
  using TStage::TStage;

  bool Push(std::string_view piece) override {
    const auto emit = [this](std::string_view out) { return output_.Emit(out); };
    switch (inflater_.Push(piece, emit)) {
      case TInflateStream::TResult::kMore:
      case TInflateStream::TResult::kEnd:
        return true;
      case TInflateStream::TResult::kStopped:
        return false;
      case TInflateStream::TResult::kDamaged:
        break;
    }
    return run_.Stop(TPiecesEnd::kDamaged);
  }

 private:
  TInflateStream inflater_;
};

// Any other filter the engine decodes: its whole input, then one decoding
// (ApplyStreamFilter) within what the limit and the budget allow.
class TWholeStage final : public TStage {
 public:
  TWholeStage(TRun& run, TPieceSink next, TStreamFilter filter)
      : TStage(run, std::move(next)), filter_(std::move(filter)) {}

  bool Push(std::string_view piece) override {
    input_.append(piece);
    return true;
  }
  bool Finish() override {
    const size_t allowed = run_.Budget != nullptr ? run_.Budget->Allowed(run_.Limit) : run_.Limit;
    bool passed = false;
    std::optional<std::string> decoded = ApplyStreamFilter(filter_, input_, allowed, &passed);
    std::string().swap(input_);
    if (!passed) return output_.Emit(decoded.value_or(std::string()));
    if (run_.Budget != nullptr && !run_.Budget->Charge(uint64_t{allowed} + 1)) {
      return run_.Stop(TPiecesEnd::kBudgetSpent);
    }
    return run_.Stop(TPiecesEnd::kLimitPassed);
  }

 private:
  TStreamFilter filter_;
  std::string input_;
};

// The stages of the filters the engine decodes, in order; stage i hands its
// output to stage i + 1, the last one to sink.
std::vector<std::unique_ptr<TStage>> MakeStages(const std::vector<TStreamFilter>& filters,
                                                TRun& run, const TPieceSink& sink) {
  std::vector<TStreamFilter> decoded;
  for (const TStreamFilter& filter : filters) {
    if (DecodesFilter(filter)) decoded.push_back(filter);
  }
  std::vector<std::unique_ptr<TStage>> stages(decoded.size());
  TPieceSink next = [&run, sink](std::string_view piece) {
    return sink(piece) || run.Stop(TPiecesEnd::kStopped);
  };
  for (size_t i = decoded.size(); i-- > 0;) {
    if (IsPlainFlate(decoded[i])) {
      stages[i] = std::make_unique<TInflateStage>(run, next);
    } else {
      stages[i] = std::make_unique<TWholeStage>(run, next, decoded[i]);
    }
    TStage* stage = stages[i].get();
    next = [stage](std::string_view piece) { return stage->Push(piece); };
  }
  return stages;
}

}  // namespace

TPiecesEnd DecodeStreamInPieces(TPDFStream& stream, size_t limit, const TPieceSink& sink) {
  TRun run;
  run.Limit = limit;
  run.Budget = stream.Store()->DecodeBudget();
  const std::string_view raw = stream.RawDataView();
  std::vector<std::unique_ptr<TStage>> stages =
      MakeStages(ReadStreamFilters(stream.GetDictionary()), run, sink);
  if (stages.empty()) {
    if (raw.size() > limit) return TPiecesEnd::kLimitPassed;
    if (!raw.empty() && !sink(raw)) return TPiecesEnd::kStopped;
    return TPiecesEnd::kWhole;
  }
  if (!stages.front()->Push(raw)) return run.End;
  for (const auto& stage : stages) {
    if (!stage->Finish()) return run.End;
  }
  return run.End;
}

}  // namespace ostrinel
