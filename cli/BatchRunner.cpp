#include "BatchRunner.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "ProgressBar.h"
#include "support/VovovODEStopRequest.h"

namespace ostrinel {
namespace {

// What the workers share: the next file to take and, behind the lock, the output
// streams and the progress bar.
class SharedOutput {
 public:
  SharedOutput(const std::vector<BatchFile>& files, std::vector<std::size_t> order,
               const OutputPrinter& print, bool progress, std::ostream& out, std::ostream& err)
      : files_(files), order_(std::move(order)), print_(print), out_(out), err_(err) {
    if (!progress) return;
    std::uintmax_t bytes = 0;
    for (const BatchFile& file : files) bytes += file.size;
    bar_ = std::make_unique<ProgressBar>(err, files.size(), bytes);
    bar_->Show();
  }

  // The index of the next file nobody has taken, or files.size() when none is left or
  // the program is asked to stop.
  std::size_t Take() {
    if (StopRequested()) return files_.size();
    const std::size_t turn = next_.fetch_add(1);
    return turn < order_.size() ? order_[turn] : files_.size();
  }

  void Publish(std::size_t index, const std::string& messages, const FileReport& report) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (bar_) bar_->Clear();
    err_ << messages << std::flush;
    print_(out_, report);
    out_.flush();
    if (!report.ok) all_ok_ = false;
    if (bar_) bar_->FileDone(files_[index].size);
  }

  void Finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (bar_) bar_->Clear();
  }

  // Every file was taken (none left by a stop) and answered ok.
  bool AllOk() const { return all_ok_ && next_.load() >= order_.size(); }

 private:
  const std::vector<BatchFile>& files_;
  const std::vector<std::size_t> order_;  // indexes of files_ in the order they are taken
  const OutputPrinter& print_;
  std::ostream& out_;
  std::ostream& err_;
  std::atomic<std::size_t> next_{0};
  std::mutex mutex_;
  std::unique_ptr<ProgressBar> bar_;  // none when no bar is drawn
  bool all_ok_ = true;
};

// One worker: its own engine, workflow and view, taking files until none is left.
// Its messages are gathered per file and published with the file's output.
void Work(const std::vector<BatchFile>& files, const FileTask& task, const BatchSettings& settings,
          SharedOutput& shared) {
  std::ostringstream messages;
  CliView view(messages);
  view.SetPasswordSource(settings.passwords);
  MetadataWorkflow workflow(settings.make_engine(), view);
  BatchWorker worker{workflow, view};
  for (std::size_t index = shared.Take(); index < files.size(); index = shared.Take()) {
    messages.str(std::string());
    const FileReport report = task(index, files[index], worker);
    shared.Publish(index, messages.str(), report);
  }
}

// One worker takes the files in the order given. More take the largest first: a
// large file taken last would keep one worker busy while the others have nothing
// left, and size is the best guess of work known before the work.
std::vector<std::size_t> TakingOrder(const std::vector<BatchFile>& files, std::size_t workers) {
  std::vector<std::size_t> order(files.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (workers > 1) {
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return files[a].size > files[b].size; });
  }
  return order;
}

}  // namespace

bool RunBatch(const std::vector<BatchFile>& files, const FileTask& task, const OutputPrinter& print,
              const BatchSettings& settings, std::ostream& out, std::ostream& err) {
  const std::size_t workers =
      std::clamp<std::size_t>(static_cast<std::size_t>(std::max(settings.jobs, 1)), 1,
                              std::max<std::size_t>(files.size(), 1));
  SharedOutput shared(files, TakingOrder(files, workers), print, settings.progress, out, err);
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 1; i < workers; ++i) {
      threads.emplace_back([&] { Work(files, task, settings, shared); });
    }
    // The calling thread is a worker too, so one job starts no thread at all.
    Work(files, task, settings, shared);
  }
  shared.Finish();
  return shared.AllOk();
}

int ProcessorCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

}  // namespace ostrinel
