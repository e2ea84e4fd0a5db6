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
#include "RunFolder.h"
#include "SummaryTable.h"
#include "TerminalText.h"

namespace ostrinel {
namespace {

constexpr char kUsage[] =
    "Usage: ostrinel show [--json | --jsonl] [--xml] [PASSWORD OPTION] [BATCH OPTIONS]\n"
    "                     FILE...\n"
    "       ostrinel remove [--all] [--attachments] [--dry-run]\n"
    "                       [-o OUT | --output-dir DIR] [--jsonl]\n"
    "                       [PASSWORD OPTION]\n"
    "                       [BATCH OPTIONS] FILE...\n"
    "       ostrinel --help | --version\n";

constexpr char kHelp[] =
    "\n"
    "Shows the XMP metadata of PDF files, or removes it by writing each file again.\n"
    "\n"
    "Commands:\n"
    "  show      print a summary of 13 XMP properties of each FILE, then its\n"
    "            document information (Key  value) and every other place where it\n"
    "            holds metadata (kind  where  detail)\n"
    "    --json    print one JSON array instead: for each FILE its name, whether it\n"
    "              opened, the message if not, the summary, the full packet, the\n"
    "              document information (\"info\") and every finding (\"findings\")\n"
    "    --xml     print the full packet after each summary\n"
    "  remove    empty the XMP metadata of each FILE, stamp /ModDate and write the\n"
    "            file over itself; what it leaves is named on standard error\n"
    "    --all     remove the document information dictionary and every other kind\n"
    "              of metadata too, and give the file a new document ID (/ID);\n"
    "              attachments keep their bytes and lose only their own dates\n"
    "    --attachments  remove the attachments themselves: the embedded files,\n"
    "              the file attachment annotations and the associated files (/AF)\n"
    "    --dry-run print what would be removed and left; write nothing\n"
    "    --break-signatures  clean a digitally signed file too; its signatures\n"
    "              no longer hold (with --all they are taken out). Without it a\n"
    "              signed file is refused and left as it is\n"
    "    -o, --output OUT  write the result to OUT instead (one FILE only)\n"
    "    --output-dir DIR  write each result below DIR, mirroring the input tree;\n"
    "                      the originals are left as they are\n"
    "\n"
    "Batch options (show and remove):\n"
    "  -r, --recursive     a FILE that is a folder means every *.pdf below it (any\n"
    "                      case); links below it are not followed, and a link\n"
    "                      named *.pdf is reported as skipped\n"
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
    "A packet that claims PDF/A, PDF/UA or PDF/X is replaced by one that holds only\n"
    "those claims (for PDF/A, also what agrees with the document information kept);\n"
    "--all keeps only the PDF/X claims of the document information. Every written\n"
    "file is opened again and checked (it loads, has the same pages and none of the\n"
    "removed metadata) before it replaces FILE.\n"
    "\n"
    "Password options, for encrypted files (tried after the empty password):\n"
    "  --password PASSWORD   the user or owner password\n"
    "  --password-file FILE  the first line of FILE; - reads standard input\n"
    "Without them, a file that needs a password asks for it on the terminal.\n"
    "An encrypted file stays encrypted, with the same passwords and permissions.\n"
    "A damaged file is repaired in memory; \"repaired: ...\" on standard error\n"
    "tells so.\n"
    "\n"
    "Messages go to standard error, prefixed with the file name; results go to\n"
    "standard output. Exit status: 0 when every FILE succeeded, 1 when any failed,\n"
    "2 for a usage error; 130, 143 or 129 when stopped by SIGINT, SIGTERM or SIGHUP\n"
    "(each file then either untouched or wholly cleaned).\n";

void PrintInventory(std::ostream& out, const Inventory& inventory) {
  out << "\nDocument information\n" << FormatSummaryTable(Summary{inventory.information});
  bool first = true;
  for (const MetadataFinding& finding : inventory.findings) {
    if (finding.kind == "info") continue;
    out << (first ? "\n" : "") << FormatFinding(finding) << '\n';
    first = false;
  }
}

// The line on standard error after a remove: what stayed, and how to remove it too.
std::string LeftMessage(const RemoveReport& report) {
  const bool more = std::any_of(report.left.begin(), report.left.end(), [](const auto& finding) {
    return finding.removal == Removal::kWithAll;
  });
  const auto attachments = std::count_if(
      report.left.begin(), report.left.end(),
      [](const auto& finding) { return finding.removal == Removal::kWithAttachments; });
  std::string text = "left: " + DescribeFindings(report.left);
  if (more && attachments > 0) return text + "; use --all and --attachments to remove them";
  if (more) return text + "; use --all to remove " + (report.left.size() > 1 ? "them" : "it");
  if (attachments > 0) {
    return text + "; use --attachments to remove " + (attachments > 1 ? "them" : "it");
  }
  return text + "; reported only, not removed";
}

void PrintPlan(std::ostream& out, const RemoveReport& report) {
  out << (report.removed.empty() ? "Would remove: nothing\n" : "Would remove:\n");
  for (const MetadataFinding& finding : report.removed) out << "  " << FormatFinding(finding) << '\n';
  if (!report.left.empty()) out << "Would leave:\n";
  for (const MetadataFinding& finding : report.left) out << "  " << FormatFinding(finding) << '\n';
  if (report.claims_kept) out << "Would keep the conformance claims in a new packet\n";
}

// The kinds a remove took away, each once.
std::vector<std::string> RemovedKinds(const RemoveReport& report) {
  std::vector<std::string> kinds;
  for (const MetadataFinding& finding : report.removed) {
    if (std::find(kinds.begin(), kinds.end(), finding.kind) == kinds.end()) {
      kinds.push_back(finding.kind);
    }
  }
  return kinds;
}

void PrintTable(std::ostream& out, const std::string& name, bool heading, bool xml,
                const Summary& summary, const CliView& view) {
  if (heading) out << TerminalText(name) << ":\n";
  out << FormatSummaryTable(summary);
  PrintInventory(out, view.GetInventory());
  if (xml) out << '\n' << TerminalBlock(view.Packet()) << '\n';
}

// True for the engine's reason why it stopped reading a file that decompresses to
// more than its decode budget: such a file is refused, not unreadable or failed.
bool RefusedAsTooLarge(std::string_view message) {
  return message.find("decompresses to more than") != std::string_view::npos;
}

// The short word a JSON line gives for how the open of a file ended. An open fails
// on a packet that is not well-formed XML or one too large to read (the command line
// writes no full-view file that could fail); the workflow's error text tells which.
const char* OpenStatus(const OpenResult& result) {
  if (RefusedAsTooLarge(result.error)) return "refused";
  switch (result.outcome) {
    case OpenResult::kOpened:
      return "ok";
    case OpenResult::kNotLoaded:
    case OpenResult::kCancelled:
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
// tree (its folders made, no link below the output folder followed), or the file
// itself. Empty, with the reason shown, when it must not be written.
std::string RemoveTarget(const CliOptions& options, const BatchPlan& plan, std::size_t index,
                         CliView& view) {
  if (plan.targets.empty()) return options.output.empty() ? plan.files[index].name : options.output;
  const MirrorTarget& target = plan.targets[index];
  std::string error = target.refusal;
  if (error.empty() && CreateParentFolders(options.batch.output_dir, target.relative, &error)) {
    return target.path;
  }
  view.ShowMessage("not written: " + error);
  return std::string();
}

// What a remove of the file would take away and leave; nothing is written.
FileReport PlanFile(const CliOptions& options, bool heading, const BatchFile& file,
                    BatchWorker& worker) {
  worker.view.BeginFile(file.name);
  RemoveReport plan;
  FileReport report;
  RemoveRequest request{options.all, true};
  request.break_signatures = options.break_signatures;
  request.attachments = options.attachments;
  report.ok = worker.workflow.PlanRemove(file.name, request, &plan);
  if (!report.ok) return report;
  std::ostringstream out;
  if (heading) out << TerminalText(file.name) << ":\n";
  PrintPlan(out, plan);
  report.out = out.str();
  return report;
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
  RemoveRequest request{options.all, false};
  request.break_signatures = options.break_signatures;
  request.attachments = options.attachments;
  // The engine refuses a link that appeared below the output folder since its check.
  request.refuse_link_output = !plan.targets.empty();
  report.ok = !target.empty() &&
              worker.workflow.RemoveMetadata(target, request) == RemoveOutcome::kFinished;
  const RemoveReport& done = worker.view.LastRemoveReport();
  if (report.ok && !done.left.empty()) worker.view.ShowMessage(LeftMessage(done));
  if (!options.batch.jsonl) return report;
  // A packet that is not well-formed XML is a packet too.
  const bool had_packet =
      std::string_view(OpenStatus(opened)) == "bad-xmp" ||
      (opened.outcome == OpenResult::kOpened && worker.view.Packet() != kNoMetadataText);
  const bool tooLarge = std::any_of(worker.view.Messages().begin(), worker.view.Messages().end(),
                                   RefusedAsTooLarge);
  // A signed file is refused unless --break-signatures allows breaking its signatures.
  const bool refused =
      target.empty() || tooLarge || worker.workflow.LastRemoveReport().refused_signed;
  const char* status = report.ok                                  ? "ok"
                       : refused                                  ? "refused"
                       : opened.outcome == OpenResult::kNotLoaded ? "unreadable"
                                                                  : "failed";
  std::vector<std::string> removed = report.ok ? RemovedKinds(done) : std::vector<std::string>{};
  if (report.ok && had_packet && std::find(removed.begin(), removed.end(), "xmp") == removed.end()) {
    removed.insert(removed.begin(), "xmp");
  }
  report.out =
      JsonLine(entry, {{"status", JsonString(status)}, {"removed", JsonStringArray(removed)}}) +
      "\n";
  return report;
}

// The password options, else the prompt. False, with the reason on err, when the
// password file cannot be read: a usage error, since guessing on with no password or an
// empty one would only fail later, file after file, with a misleading message.
bool MakePasswordSource(const CliOptions& options, CliContext& context,
                        std::unique_ptr<PasswordSource>* source) {
  if (options.password_given) {
    *source = std::make_unique<FixedPasswordSource>(options.password);
    return true;
  }
  if (options.password_file.empty()) {
    *source = std::move(context.prompt);
    return true;
  }
  std::string password;
  std::string error;
  std::istringstream none;
  if (!ReadPasswordFile(options.password_file, context.in != nullptr ? *context.in : none,
                        &password, &error)) {
    context.err << "ostrinel: " << TerminalText(error) << '\n';
    return false;
  }
  *source = std::make_unique<FixedPasswordSource>(std::move(password));
  return true;
}

// The links that -r passed by: a line each on err and, with --jsonl, an entry of a file
// that was not opened, with the status "skipped". Passing one by is no failure.
void ReportSkipped(const CliOptions& options, const BatchPlan& plan, CliContext& context) {
  const std::string reason = "skipped: symbolic link";
  CliView view(context.err);
  for (const std::string& name : plan.skipped) {
    context.err << TerminalText(name) << ": " << reason << '\n';
    if (!options.batch.jsonl) continue;
    std::vector<JsonMember> members = {{"status", JsonString("skipped")}};
    if (options.command == CliOptions::kRemove && !options.dry_run) {
      members.emplace_back("removed", JsonStringArray({}));
    }
    const OpenResult result{OpenResult::kNotLoaded, reason};
    context.out << JsonLine(JsonEntry(name, result, Summary(), view), members) << '\n';
  }
}

// Every file is worked on by the batch runner, one worker per job.
int RunCommand(const CliOptions& options, const BatchPlan& plan, CliContext& context) {
  std::unique_ptr<PasswordSource> passwords;
  if (!MakePasswordSource(options, context, &passwords)) return kExitUsage;
  // The command line writes no full-view file; what a killed window left goes.
  RemoveStaleRunFolders(context.full_view_folder);
  for (const std::string& failure : plan.failures) context.err << TerminalText(failure) << '\n';
  ReportSkipped(options, plan, context);
  const bool show = options.command == CliOptions::kShow;
  const bool heading = plan.files.size() > 1;
  FileTask task = [&](std::size_t index, const BatchFile& file, BatchWorker& worker) {
    if (show) return ShowFile(options, heading, file, worker);
    if (options.dry_run) return PlanFile(options, heading, file, worker);
    return RemoveFile(options, plan, index, worker);
  };
  ResultPrinter printer(options);
  BatchSettings settings;
  settings.jobs =
      options.batch.jobs > 0 ? options.batch.jobs : std::min(ProcessorCount(), kMaxJobs);
  settings.progress =
      plan.files.size() > 1 && (options.batch.progress == BatchOptions::kProgressAuto
                                    ? context.show_progress
                                    : options.batch.progress == BatchOptions::kProgressOn);
  settings.make_engine = context.make_engine;
  settings.passwords = passwords.get();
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
    context.err << "ostrinel: " << TerminalText(error) << '\n'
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
    context.err << "ostrinel: " << TerminalText(error) << '\n';
    return kExitUsage;
  }
  return RunCommand(options, plan, context);
}

}  // namespace ostrinel
