#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CliView.h"
#include "FileCollector.h"
#include "MetadataEngine.h"
#include "MetadataWorkflow.h"

namespace ostrinel {

// Makes a new engine; each worker of a batch calls it once, on its own thread.
using EngineMaker = std::function<std::unique_ptr<MetadataEngine>()>;

// One worker's own tools: a workflow over an engine of its own, and its view, whose
// messages the runner prints with the file's result.
struct BatchWorker {
  MetadataWorkflow& workflow;
  CliView& view;
};

// What the work on one file gave.
struct FileReport {
  bool ok = false;
  std::string out;  // for standard output, printed whole
};

// The work on files[index]. Called on a worker's thread; must not throw.
using FileTask =
    std::function<FileReport(std::size_t index, const BatchFile& file, BatchWorker& worker)>;
// Prints one finished file's output to out; calls come one at a time, in the order
// the files finish.
using OutputPrinter = std::function<void(std::ostream& out, const FileReport& report)>;

struct BatchSettings {
  int jobs = 1;           // workers; no more are started than there are files
  bool progress = false;  // a progress bar on err
  EngineMaker make_engine;
  // Where the workers' views take passwords; nil: nowhere. Shared by the workers, so
  // it must answer from any thread; not owned.
  PasswordSource* passwords = nullptr;
};

// Works through files with settings.jobs workers, each taking the next file not yet
// taken, so results come as files finish. One worker takes them in order; more take
// the largest first, so that no large file is left to the end. As each file finishes, its messages
// (each line prefixed with its name) go to err and its output, through print, to out, both flushed,
// as one block that no other file's lines come between. The progress bar is redrawn below them,
// and cleared at the end. Once a stop is requested (VovovODEStopRequest.h) no further file is
// taken; the files under way end as their tasks end. True when every file was worked on and
// every task answered ok.
bool RunBatch(const std::vector<BatchFile>& files, const FileTask& task, const OutputPrinter& print,
              const BatchSettings& settings, std::ostream& out, std::ostream& err);

// The number of processors the program may run on; at least 1.
int ProcessorCount();

}  // namespace ostrinel
