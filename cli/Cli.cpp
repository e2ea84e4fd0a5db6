#include "Cli.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "BatchPlan.h"
#include "BatchRunner.h"
#include "CliOptions.h"
#include "CliView.h"
#include "JsonEntry.h"
#include "JsonLine.h"
#include "JsonString.h"
#include "MetadataWorkflow.h"
#include "OstrinelVersion.h"
#include "SummaryTable.h"

namespace ostrinel {
namespace {

constexpr char kUsage[] =
    "Usage: ostrinel show [--json | --jsonl] [--xml] [BATCH OPTIONS] FILE...\n"
    "       ostrinel remove [-o OUT | --output-dir DIR] [--jsonl] [BATCH OPTIONS] FILE...\n"
    "       ostrinel --help | --version\n";

constexpr char kHelp[] =
    "\n"
    "Shows the XMP metadata of PDF files, or removes it by writing each file again.\n"
    "\n"
    "Commands:\n"
    "  show      print a summary of 13 XMP properties of each FILE\n"
    "    --json    print one JSON array instead: for each FILE its name, whether it\n"
    "              opened, the message if not, the summary and the full packet\n"
    "    --xml     print the full packet after each summary\n"
    "  remove    empty the XMP metadata of each FILE and write the file over itself\n"
    "    -o, --output OUT  write the result to OUT instead (one FILE only)\n"
    "    --output-dir DIR  write each result below DIR, mirroring the input tree;\n"
    "                      the originals are left as they are\n"
    "\n"
    "Batch options (show and remove):\n"
    "  -r, --recursive     a FILE that is a folder means every *.pdf below it (any\n"
    "                      case); links to folders are not followed\n"
    "  -j, --jobs N        work on N files at once (default: one per processor);\n"
    "                      results are printed as files finish\n"
    "  --files-from FILE   also take the names in FILE, one per line ('-': standard\n"
    "                      input)\n"
    "  -0, --null          the names in --files-from end with NUL, as find -print0\n"
    "                      writes them\n"
    "  --jsonl             print one JSON object per line and file as it finishes:\n"
    "                      the fields of a --json entry, \"status\" (\"ok\" or a short\n"
    "                      failure word) and, for remove, \"removed\"\n"
    "  --progress, --no-progress\n"
    "                      show a progress bar on standard error, or not (default:\n"
    "                      when it is a terminal)\n"
    "\n"
    "Messages go to standard error, prefixed with the file name; results go to\n"
    "standard output. Exit status: 0 when every FILE succeeded, 1 when any failed,\n"
    "2 for a usage error.\n";

void PrintTable(std::ostream& out, const std::string& name, bool heading, bool xml,
                const Summary& summary, const CliView& view) {
  if (heading) out << name << ":\n";
  out << FormatSummaryTable(summary);
  if (xml) out << '\n' << view.Packet() << '\n';
}

// The short word a JSON line gives for how the open of a file ended. An open fails
// on a packet that is not well-formed XML or, rarely, on a full-view file that cannot
// be written; the workflow's error text tells which.
const char* OpenStatus(const OpenResult& result) {
  switch (result.outcome) {
    case OpenResult::kOpened:
      return "ok";
    case OpenResult::kNotLoaded:
      return "unreadable";
    case OpenResult::kFailed:
      break;
  }
  return result.error.starts_with("The XMP metadata is not well-formed XML") ? "bad-xmp" : "failed";
}

std::string JsonEntry(const std::string& name, const OpenResult& result, const Summary& summary,
                      const CliView& view) {
  std::ostringstream entry;
  PrintJsonEntry(entry, name, result, summary, view);
  return entry.str();
}

// Prints each file's output as it finishes: tables with a blank line between them, or
// the entries of one JSON array, or JSON lines.
class ResultPrinter {
 public:
  explicit ResultPrinter(const CliOptions& options)
      : json_(options.json), lines_(options.batch.jsonl) {}

  void Begin(std::ostream& out) const {
    if (json_) out << '[';
  }
  void Print(std::ostream& out, const FileReport& report) {
    if (report.out.empty()) return;
    if (json_) {
      out << (printed_ ? ",\n" : "\n");
    } else if (printed_ && !lines_) {
      out << '\n';
    }
    out << report.out;
    printed_ = true;
  }
  void End(std::ostream& out) const {
    if (json_) out << "\n]\n";
  }

 private:
  bool json_;   // entries of one array
  bool lines_;  // JSON lines, one per file
  bool printed_ = false;
};

FileReport ShowFile(const CliOptions& options, bool heading, const BatchFile& file,
                    BatchWorker& worker) {
  const std::string& name = file.name;
  worker.view.BeginFile(name);
  worker.workflow.SetCurrentFileName(name);
  const OpenResult result = worker.workflow.OpenPdfFile(name);
  if (result.outcome == OpenResult::kFailed) worker.view.ShowErrorReport(result.error);
  FileReport report;
  report.ok = result.outcome == OpenResult::kOpened;
  const Summary& summary = worker.workflow.GetSummary();
  if (options.batch.jsonl) {
    report.out = JsonLine(JsonEntry(name, result, summary, worker.view),
                          {{"status", JsonString(OpenStatus(result))}}) +
                 "\n";
  } else if (options.json) {
    report.out = JsonEntry(name, result, summary, worker.view);
  } else if (report.ok) {
    std::ostringstream table;
    PrintTable(table, name, heading, options.xml, summary, worker.view);
    report.out = table.str();
  }
  return report;
}

// Where the remove of a file writes: -o's file, the file's place in the mirrored
// tree (its folders made), or the file itself. Empty, with the reason shown, when it
// must not be written.
std::string RemoveTarget(const CliOptions& options, const BatchPlan& plan, std::size_t index,
                         CliView& view) {
  if (plan.targets.empty()) return options.output.empty() ? plan.files[index].name : options.output;
  const MirrorTarget& target = plan.targets[index];
  std::string error = target.refusal;
  if (error.empty() && CreateParentFolders(target.path, &error)) return target.path;
  view.ShowMessage("not written: " + error);
  return std::string();
}

// With --jsonl the file is first opened quietly, for the entry and for what there is
// to remove; the remove then shows its messages as without it.
FileReport RemoveFile(const CliOptions& options, const BatchPlan& plan, std::size_t index,
                      BatchWorker& worker) {
  const std::string& name = plan.files[index].name;
  worker.view.BeginFile(name);
  worker.workflow.SetCurrentFileName(name);
  OpenResult opened{OpenResult::kNotLoaded, std::string()};
  std::string entry;
  if (options.batch.jsonl) {
    worker.view.SetQuiet(true);
    opened = worker.workflow.OpenPdfFile(name);
    worker.view.SetQuiet(false);
    entry = JsonEntry(name, opened, worker.workflow.GetSummary(), worker.view);
    worker.workflow.SetCurrentFileName(name);
  }
  const std::string target = RemoveTarget(options, plan, index, worker.view);
  FileReport report;
  report.ok = !target.empty() && worker.workflow.RemoveMetadata(target) == RemoveOutcome::kFinished;
  if (!options.batch.jsonl) return report;
  // A packet that is not well-formed XML is a packet too.
  const bool had_packet =
      std::string_view(OpenStatus(opened)) == "bad-xmp" ||
      (opened.outcome == OpenResult::kOpened && worker.view.Packet() != kNoMetadataText);
  const char* status = report.ok                                  ? "ok"
                       : target.empty()                           ? "refused"
                       : opened.outcome == OpenResult::kNotLoaded ? "unreadable"
                                                                  : "failed";
  const std::vector<std::string> removed =
      report.ok && had_packet ? std::vector<std::string>{"xmp"} : std::vector<std::string>{};
  report.out =
      JsonLine(entry, {{"status", JsonString(status)}, {"removed", JsonStringArray(removed)}}) +
      "\n";
  return report;
}

// Every file is worked on by the batch runner, one worker per job.
int RunCommand(const CliOptions& options, const BatchPlan& plan, CliContext& context) {
  for (const std::string& failure : plan.failures) context.err << failure << '\n';
  const bool show = options.command == CliOptions::kShow;
  const bool heading = plan.files.size() > 1;
  FileTask task = [&](std::size_t index, const BatchFile& file, BatchWorker& worker) {
    return show ? ShowFile(options, heading, file, worker)
                : RemoveFile(options, plan, index, worker);
  };
  ResultPrinter printer(options);
  BatchSettings settings;
  settings.jobs =
      options.batch.jobs > 0 ? options.batch.jobs : std::min(ProcessorCount(), kMaxJobs);
  settings.progress =
      plan.files.size() > 1 && (options.batch.progress == BatchOptions::kProgressAuto
                                    ? context.show_progress
                                    : options.batch.progress == BatchOptions::kProgressOn);
  settings.full_view_base = context.full_view_folder;
  settings.make_engine = context.make_engine;
  printer.Begin(context.out);
  const bool all_ok = RunBatch(
      plan.files, task,
      [&](std::ostream& out, const FileReport& report) { printer.Print(out, report); }, settings,
      context.out, context.err);
  printer.End(context.out);
  return all_ok && plan.failures.empty() ? kExitSuccess : kExitFailure;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, CliContext context) {
  CliOptions options;
  std::string error;
  if (!ParseCliArguments(args, &options, &error)) {
    context.err << "ostrinel: " << error << '\n'
                << kUsage << "Try 'ostrinel --help' for more information.\n";
    return kExitUsage;
  }
  switch (options.command) {
    case CliOptions::kHelp:
      context.out << kUsage << kHelp;
      return kExitSuccess;
    case CliOptions::kVersion:
      context.out << OSTRINEL_PRODUCT_NAME << ' ' << OSTRINEL_VERSION << '\n';
      return kExitSuccess;
    case CliOptions::kShow:
    case CliOptions::kRemove:
      break;
  }
  BatchPlan plan;
  if (!PlanBatch(options, context.in, &plan, &error)) {
    context.err << "ostrinel: " << error << '\n';
    return kExitUsage;
  }
  return RunCommand(options, plan, context);
}

}  // namespace ostrinel
