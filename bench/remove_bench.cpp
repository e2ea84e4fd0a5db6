// The remove action (load, empty the XMP packet, save to a new file) on two
// large files, against rewriting the same file with "qpdf in out" and
// "mutool clean in out". The engine's run reports its time as a multiple of
// each tool's (x_qpdf, x_mutool; below 1 is faster). The files:
//   0  generated: 25,000 small pages in plain objects, about 100 MB;
//   1  real content: pages of three corpus files (images, fonts, long hex
//      strings) merged 40 times each by qpdf into object streams, about
//      235 MB; skipped when qpdf or the corpus is missing.
// Also: the memory a facade holds over 1,000 opens when loaded documents are
// released after each one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "facade/VovovODE0724.h"

extern char** environ;

namespace ostrinel {
namespace {

constexpr int kPages = 25'000;
// Corpus files merged for the real-content source, and how many copies of each.
const char* const kMergedFiles[] = {"pdfjs__issue5567.pdf", "pysamples__base64image.pdf",
                                    "pdfjs__issue6286.pdf"};
constexpr int kMergedCopies = 40;
constexpr size_t kContentBytes = 4000;
// Runs of each tool taken for the comparison; the fastest counts.
constexpr int kToolRuns = 3;

std::string TableEntry(size_t offset) {
  std::string digits = std::to_string(offset);
  return std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
}

std::string Packet() {
  std::string packet =
      "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n<x:xmpmeta "
      "xmlns:x=\"adobe:ns:meta/\">"
      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
      "rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title><rdf:Alt><rdf:li "
      "xml:lang=\"x-default\">A large document</rdf:li></rdf:Alt></dc:title></rdf:Description>"
      "</rdf:RDF></x:xmpmeta>\n";
  packet += std::string(2000, ' ') + "\n<?xpacket end=\"w\"?>";
  return packet;
}

// Objects: 1 catalog, 2 page tree, 3 font, 4 metadata, then per page a page
// and its content stream.
std::string LargeFile() {
  std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
  std::vector<size_t> offsets(5 + 2 * kPages, 0);
  auto object = [&out, &offsets](int number, const std::string& body) {
    offsets[static_cast<size_t>(number)] = out.size();
    out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
  };
  std::string kids;
  for (int i = 0; i < kPages; ++i) kids += std::to_string(5 + 2 * i) + " 0 R ";
  const std::string packet = Packet();
  object(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>");
  object(2, "<< /Type /Pages /Count " + std::to_string(kPages) + " /Kids [" + kids + "] >>");
  object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  object(4, "<< /Type /Metadata /Subtype /XML /Length " + std::to_string(packet.size()) +
                " >>\nstream\n" + packet + "\nendstream");
  std::string content;
  while (content.size() < kContentBytes) content += "BT /F1 12 Tf 72 712 Td (Hello, pages) Tj ET\n";
  for (int i = 0; i < kPages; ++i) {
    const int page = 5 + 2 * i;
    object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                     std::to_string(page + 1) + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
    object(page + 1, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                         "\nendstream");
  }
  const size_t table = out.size();
  out += "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f \n";
  for (size_t n = 1; n < offsets.size(); ++n) out += TableEntry(offsets[n]);
  out += "trailer\n<< /Size " + std::to_string(offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(table) + "\n%%EOF\n";
  return out;
}

// The folder of the generated files, removed with them when the program ends.
class TWorkDir {
 public:
  TWorkDir()
      : path_(std::filesystem::temp_directory_path() /
              ("ostrinel-remove-bench-" + std::to_string(getpid()))) {}
  ~TWorkDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TWorkDir(const TWorkDir&) = delete;
  TWorkDir& operator=(const TWorkDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& WorkDir() {
  static const TWorkDir dir;
  return dir.Path();
}

bool Run(const std::vector<std::string>& argv);

// Merges the pages of the corpus files into file with qpdf, in object streams.
// qpdf shares the objects of a file named twice, so each copy gets a name.
bool MergeCorpusFiles(const std::string& file) {
  std::vector<std::string> merge = {"qpdf", "--empty", "--object-streams=generate", "--pages"};
  for (int copy = 0; copy < kMergedCopies; ++copy) {
    for (const char* name : kMergedFiles) {
      const std::filesystem::path copied = WorkDir() / (std::to_string(copy) + "-" + name);
      std::error_code failed;
      std::filesystem::copy_file(std::filesystem::path(OSTRINEL_CORPUS_DIR) / name, copied, failed);
      if (failed) return false;
      merge.push_back(copied.string());
    }
  }
  merge.insert(merge.end(), {"--", file});
  return Run(merge);
}

// The source file of a run on disk, made once per run of the program; empty
// when it cannot be made.
const std::string& SourcePath(int source) {
  static std::map<int, std::string> paths;
  auto known = paths.find(source);
  if (known != paths.end()) return known->second;
  std::filesystem::create_directories(WorkDir());
  std::string file = (WorkDir() / ("large-" + std::to_string(source) + ".pdf")).string();
  if (source == 0) {
    std::ofstream(file, std::ios::binary) << LargeFile();
  } else if (!MergeCorpusFiles(file)) {
    file.clear();
  }
  return paths[source] = file;
}

std::string OutputPath() {
  return (WorkDir() / "out.pdf").string();
}

// Runs a program with its output discarded; true when it exits with 0 or
// with qpdf's "warnings" code 3.
bool Run(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3);
}

// The fastest of kToolRuns runs of the tool over the source, in seconds; 0
// when it cannot be run.
double ToolSeconds(const std::string& tool, const std::vector<std::string>& argv) {
  double best = 0;
  for (int i = 0; i < kToolRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (!Run(argv)) {
      std::fprintf(stderr, "%s could not be run\n", tool.c_str());
      return 0;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = i == 0 ? seconds : std::min(best, seconds);
  }
  return best;
}

void BM_RemoveWithEngine(benchmark::State& state) {
  const std::string& source = SourcePath(static_cast<int>(state.range(0)));
  if (source.empty()) {
    state.SkipWithError("the source file could not be made (qpdf or the corpus missing)");
    return;
  }
  const double qpdf = ToolSeconds("qpdf", {"qpdf", source, OutputPath()});
  const double mutool = ToolSeconds("mutool", {"mutool", "clean", source, OutputPath()});
  TVovovODE0724 engine;
  double best = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (engine.LoadFromFile(source) != 1 || engine.SetXMPMetadata("") != 1 ||
        engine.SaveToFile(OutputPath()) != 1) {
      state.SkipWithError("remove failed");
      break;
    }
    engine.ReleaseLoadedDocuments();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = best == 0 ? seconds : std::min(best, seconds);
  }
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations() * std::filesystem::file_size(source)));
  if (qpdf > 0) state.counters["x_qpdf"] = best / qpdf;
  if (mutool > 0) state.counters["x_mutool"] = best / mutool;
  state.counters["qpdf_ms"] = qpdf * 1000;
  state.counters["mutool_ms"] = mutool * 1000;
}
BENCHMARK(BM_RemoveWithEngine)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kToolRuns);

// Kilobytes of resident memory, from /proc/self/statm.
double ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024;
}

// The workflow's pattern: every open loads the file and releases it again.
// rss_growth_kb is the growth between the 100th and the 1,000th open.
void BM_OpenAndReleaseMemory(benchmark::State& state) {
  const std::string small = (WorkDir() / "small.pdf").string();
  std::filesystem::create_directories(WorkDir());
  {
    TVovovODE0724 maker;
    maker.SaveToFile(small);
  }
  double growth = 0;
  for (auto _ : state) {
    TVovovODE0724 engine;
    double after100 = 0;
    for (int i = 1; i <= 1000; ++i) {
      engine.LoadFromFile(small);
      benchmark::DoNotOptimize(engine.GetXMPMetadata());
      engine.ReleaseLoadedDocuments();
      if (i == 100) after100 = ResidentKilobytes();
    }
    growth = ResidentKilobytes() - after100;
  }
  state.counters["rss_growth_kb"] = growth;
}
BENCHMARK(BM_OpenAndReleaseMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace ostrinel
