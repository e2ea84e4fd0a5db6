#include "Cli.h"

#include <sstream>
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
    "Usage: ostrinel show [--json] [--xml] [PASSWORD OPTION] FILE...\n"
    "       ostrinel remove [-o OUT] [PASSWORD OPTION] FILE...\n"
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
    "2 for a usage error.\n";

void PrintTable(std::ostream& out, const std::string& name, bool heading, bool xml,
                const Summary& summary, const CliView& view) {
  if (heading) out << name << ":\n";
  out << FormatSummaryTable(summary);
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

int Remove(const CliOptions& options, MetadataWorkflow& workflow, CliView& view) {
  const int count = static_cast<int>(options.files.size());
  bool all_removed = true;
  for (int i = 0; i < count; ++i) {
    view.BeginFile(options.files[i]);
    view.SetWaitProgress(i + 1, count);
    workflow.SetCurrentFileName(options.files[i]);
    all_removed =
        workflow.RemoveMetadata(options.output) == RemoveOutcome::kFinished && all_removed;
  }
  view.EndProgress();
  return all_removed ? kExitSuccess : kExitFailure;
}

// The password options, else the prompt. False, with the reason on err, when the
// password file cannot be read.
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
    context.err << "ostrinel: " << error << '\n';
    return false;
  }
  *source = std::make_unique<FixedPasswordSource>(std::move(password));
  return true;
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
  std::unique_ptr<PasswordSource> passwords;
  if (!MakePasswordSource(options, context, &passwords)) return kExitFailure;
  CliView view(context.err, context.full_view_folder, context.show_progress);
  view.SetPasswordSource(passwords.get());
  MetadataWorkflow workflow(std::move(context.engine), view);
  if (options.command == CliOptions::kShow) return Show(options, workflow, view, context.out);
  return Remove(options, workflow, view);
}

}  // namespace ostrinel
