#include "Cli.h"

#include <algorithm>
#include <utility>

#include "CliOptions.h"
#include "CliView.h"
#include "JsonEntry.h"
#include "MetadataWorkflow.h"
#include "OstrinelVersion.h"
#include "SummaryTable.h"

namespace ostrinel {
namespace {

constexpr char kUsage[] =
    "Usage: ostrinel show [--json] [--xml] FILE...\n"
    "       ostrinel remove [--all] [--dry-run] [-o OUT] FILE...\n"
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
    "              of metadata too (embedded files are reported, not removed)\n"
    "    --dry-run print what would be removed and left; write nothing\n"
    "    -o, --output OUT  write the result to OUT instead (one FILE only)\n"
    "\n"
    "A packet that claims PDF/A or PDF/UA is replaced by one that holds only those\n"
    "claims. Every written file is opened again and checked (it loads, has the same\n"
    "pages and none of the removed metadata) before it replaces FILE.\n"
    "\n"
    "Messages go to standard error, prefixed with the file name; results go to\n"
    "standard output. Exit status: 0 when every FILE succeeded, 1 when any failed,\n"
    "2 for a usage error.\n";

void PrintInventory(std::ostream& out, const Inventory& inventory) {
  out << "\nDocument information\n" << FormatSummaryTable(Summary{inventory.information});
  bool first = true;
  for (const MetadataFinding& finding : inventory.findings) {
    if (finding.kind == "info") continue;
    out << (first ? "\n" : "") << FormatFinding(finding) << '\n';
    first = false;
  }
}

void PrintTable(std::ostream& out, const std::string& name, bool heading, bool xml,
                const Summary& summary, const CliView& view) {
  if (heading) out << name << ":\n";
  out << FormatSummaryTable(summary);
  PrintInventory(out, view.GetInventory());
  if (xml) out << '\n' << view.Packet() << '\n';
}

int Show(const CliOptions& options, MetadataWorkflow& workflow, CliView& view, std::ostream& out) {
  const int count = static_cast<int>(options.files.size());
  bool all_opened = true;
  bool table_printed = false;
  if (options.json) out << '[';
  for (int i = 0; i < count; ++i) {
    const std::string& name = options.files[i];
    view.BeginFile(name);
    view.SetWaitProgress(i + 1, count);
    workflow.SetCurrentFileName(name);
    const OpenResult result = workflow.OpenPdfFile(name);
    if (result.outcome == OpenResult::kFailed) view.ShowErrorReport(result.error);
    all_opened = all_opened && result.outcome == OpenResult::kOpened;
    if (options.json) {
      out << (i == 0 ? "\n" : ",\n");
      PrintJsonEntry(out, name, result, workflow.GetSummary(), view);
    } else if (result.outcome == OpenResult::kOpened) {
      if (table_printed) out << '\n';
      table_printed = true;
      PrintTable(out, name, count > 1, options.xml, workflow.GetSummary(), view);
    }
    out.flush();
  }
  if (options.json) out << "\n]\n";
  view.EndProgress();
  return all_opened ? kExitSuccess : kExitFailure;
}

// The line on standard error after a remove: what stayed, and how to remove it too.
std::string LeftMessage(const RemoveReport& report) {
  const bool more = std::any_of(report.left.begin(), report.left.end(), [](const auto& finding) {
    return finding.removal == Removal::kWithAll;
  });
  std::string text = "left: " + DescribeFindings(report.left);
  if (more) return text + "; use --all to remove " + (report.left.size() > 1 ? "them" : "it");
  return text + "; reported only, not removed";
}

void PrintPlan(std::ostream& out, const RemoveReport& report) {
  out << (report.removed.empty() ? "Would remove: nothing\n" : "Would remove:\n");
  for (const MetadataFinding& finding : report.removed) out << "  " << FormatFinding(finding) << '\n';
  if (!report.left.empty()) out << "Would leave:\n";
  for (const MetadataFinding& finding : report.left) out << "  " << FormatFinding(finding) << '\n';
  if (report.claims_kept) out << "Would keep the PDF/A and PDF/UA claims in a new packet\n";
}

int DryRun(const CliOptions& options, MetadataWorkflow& workflow, CliView& view,
           std::ostream& out) {
  const int count = static_cast<int>(options.files.size());
  bool all_planned = true;
  RemoveRequest request{options.all, true};
  for (int i = 0; i < count; ++i) {
    view.BeginFile(options.files[i]);
    view.SetWaitProgress(i + 1, count);
    RemoveReport report;
    if (!workflow.PlanRemove(options.files[i], request, &report)) {
      all_planned = false;
      continue;
    }
    view.EndProgress();
    if (count > 1) out << (i > 0 ? "\n" : "") << options.files[i] << ":\n";
    PrintPlan(out, report);
    out.flush();
  }
  view.EndProgress();
  return all_planned ? kExitSuccess : kExitFailure;
}

int Remove(const CliOptions& options, MetadataWorkflow& workflow, CliView& view) {
  const int count = static_cast<int>(options.files.size());
  bool all_removed = true;
  const RemoveRequest request{options.all, false};
  for (int i = 0; i < count; ++i) {
    view.BeginFile(options.files[i]);
    view.SetWaitProgress(i + 1, count);
    workflow.SetCurrentFileName(options.files[i]);
    const bool removed =
        workflow.RemoveMetadata(options.output, request) == RemoveOutcome::kFinished;
    if (removed && !view.LastRemoveReport().left.empty()) {
      view.ShowMessage(LeftMessage(view.LastRemoveReport()));
    }
    all_removed = removed && all_removed;
  }
  view.EndProgress();
  return all_removed ? kExitSuccess : kExitFailure;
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
  CliView view(context.err, context.full_view_folder, context.show_progress);
  MetadataWorkflow workflow(std::move(context.engine), view);
  if (options.command == CliOptions::kShow) return Show(options, workflow, view, context.out);
  if (options.dry_run) return DryRun(options, workflow, view, context.out);
  return Remove(options, workflow, view);
}

}  // namespace ostrinel
