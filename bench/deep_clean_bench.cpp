// show and remove --all on a large file of scanned pages, against the plain
// remove (the XMP packet only). The file, generated: 100 pages, each one
// JPEG scan of about 1 MB carrying what a scanner or camera leaves (APP0,
// Exif with a GPS position, XMP, an ICC profile, Photoshop/IPTC, a comment),
// with the page's own XMP packet and a thumbnail; about 100 MB. The scans'
// entropy-coded data is random bytes (stuffed as JPEG requires): the clean
// reads only the marker structure before it and copies the rest.
//   BM_Show       load, then list the findings of every kind;
//   BM_RemoveAll  load, remove every removable kind, save with verification
//                 (argument 1, as the program does) or without (0);
//   BM_Remove     load, empty the XMP packet, save.
// x_remove is a run's time as a multiple of BM_Remove's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "facade/VovovODE0724.h"
#include "inventory/VovovODEMetadataKinds.h"

namespace ostrinel {
namespace {

constexpr int kPages = 100;
constexpr size_t kScanBytes = 1'000'000;
constexpr int kRuns = 3;

std::string Segment(unsigned char marker, const std::string& payload) {
  const size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         payload;
}

// A JPEG of the marker structure scanners write, with kScanBytes of random
// entropy-coded data.
std::string Scan(std::mt19937& random) {
  std::string jpeg = "\xFF\xD8";
  jpeg += Segment(0xE0, std::string("JFIF\0\x01\x02\x01\x01\x2C\x01\x2C\0\0", 14));
  jpeg += Segment(0xE1, std::string("Exif\0\0MM\0\x2A\0\0\0\x08", 14) + std::string(4000, 'e'));
  jpeg += Segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) + std::string(3000, 'x'));
  jpeg += Segment(0xE2, std::string("ICC_PROFILE\0\x01\x01", 14) + std::string(3000, 'c'));
  jpeg += Segment(0xED, std::string("Photoshop 3.0\0", 14) + std::string(500, 'p'));
  jpeg += Segment(0xFE, "Scanned on the office scanner");
  jpeg += Segment(0xDB, std::string(65, '\x01'));
  jpeg += Segment(0xC0, std::string("\x08\x0C\xE4\x09\xF6\x01\x01\x11\0", 9));
  jpeg += Segment(0xC4, std::string(40, '\x02'));
  jpeg += Segment(0xDA, std::string("\x01\x01\0\0\x3F\0", 6));
  std::uniform_int_distribution<int> byte(0, 255);
  while (jpeg.size() < kScanBytes) {
    const char c = static_cast<char>(byte(random));
    jpeg += c;
    if (c == '\xFF') jpeg += '\0';
  }
  return jpeg + "\xFF\xD9";
}

// Objects: 1 catalog, 2 page tree, 3 catalog packet, then per page: page,
// content, scan, page packet, thumbnail.
std::string ScannedFile() {
  std::mt19937 random(42);
  std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
  std::vector<size_t> offsets(4 + 5 * kPages, 0);
  auto object = [&out, &offsets](int number, const std::string& body) {
    offsets[static_cast<size_t>(number)] = out.size();
    out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
  };
  auto stream = [&object](int number, const std::string& entries, const std::string& data) {
    object(number, "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
                       data + "\nendstream");
  };
  const std::string packet =
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'>" + std::string(2000, ' ') + "</x:xmpmeta>";
  std::string kids;
  for (int i = 0; i < kPages; ++i) kids += std::to_string(4 + 5 * i) + " 0 R ";
  object(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 3 0 R >>");
  object(2, "<< /Type /Pages /Count " + std::to_string(kPages) + " /Kids [" + kids + "] >>");
  stream(3, "/Type /Metadata /Subtype /XML", packet);
  for (int i = 0; i < kPages; ++i) {
    const int page = 4 + 5 * i;
    auto ref = [page](int offset) { return std::to_string(page + offset) + " 0 R"; };
    object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + ref(1) +
                     " /Resources << /XObject << /Scan " + ref(2) + " >> >> /Metadata " + ref(3) +
                     " /Thumb " + ref(4) + " >>");
    stream(page + 1, "", "q 612 0 0 792 0 0 cm /Scan Do Q");
    stream(page + 2,
           "/Type /XObject /Subtype /Image /Width 2550 /Height 3300 /ColorSpace /DeviceGray "
           "/BitsPerComponent 8 /Filter /DCTDecode",
           Scan(random));
    stream(page + 3, "/Type /Metadata /Subtype /XML", packet);
    stream(page + 4, "/Width 8 /Height 10 /ColorSpace /DeviceGray /BitsPerComponent 8",
           std::string(80, '\x80'));
  }
  const size_t table = out.size();
  out += "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f \n";
  for (size_t n = 1; n < offsets.size(); ++n) {
    std::string digits = std::to_string(offsets[n]);
    out += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
  }
  out += "trailer\n<< /Size " + std::to_string(offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(table) + "\n%%EOF\n";
  return out;
}

// The generated file and the output, in a folder removed when the program ends.
class TFiles {
 public:
  TFiles()
      : dir_(std::filesystem::temp_directory_path() /
             ("ostrinel-deep-clean-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir_);
    std::ofstream(Source(), std::ios::binary) << ScannedFile();
  }
  ~TFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TFiles(const TFiles&) = delete;
  TFiles& operator=(const TFiles&) = delete;
  std::string Source() const { return (dir_ / "scanned.pdf").string(); }
  std::string Output() const { return (dir_ / "out.pdf").string(); }

 private:
  std::filesystem::path dir_;
};

const TFiles& Files() {
  static const TFiles files;
  return files;
}

// The fastest of kRuns runs of work in seconds; 0 when a run fails.
double BestSeconds(const std::function<bool()>& work) {
  double best = 0;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (!work()) return 0;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = i == 0 ? seconds : std::min(best, seconds);
  }
  return best;
}

bool Remove() {
  TVovovODE0724 engine;
  return engine.LoadFromFile(Files().Source()) == 1 && engine.SetXMPMetadata("") == 1 &&
         engine.SaveToFile(Files().Output()) == 1;
}

// What remove --all does: every removable kind out, a save without the
// /ModDate stamp (the information dictionary is gone), verified (the
// written file loaded again and searched for every removed kind) or not.
bool RemoveAll(bool verify) {
  TVovovODE0724 engine;
  TVovovODESaveOptions options;
  options.StampModDate = false;
  options.Verify = verify;
  for (const TPDFMetadataKind& kind : MetadataKinds()) {
    if (kind.Remove != nullptr) options.AbsentKinds.emplace_back(kind.Kind);
  }
  return engine.LoadFromFile(Files().Source()) == 1 && engine.RemoveAllMetadata() == 1 &&
         engine.SaveToFile(Files().Output(), options) == 1;
}

bool Show() {
  TVovovODE0724 engine;
  if (engine.LoadFromFile(Files().Source()) != 1) return false;
  benchmark::DoNotOptimize(engine.ListFindings());
  return true;
}

double RemoveSeconds() {
  static const double seconds = BestSeconds(Remove);
  return seconds;
}

void Measure(benchmark::State& state, const std::function<bool()>& work) {
  double best = 0;
  for (auto _ : state) best = BestSeconds(work);
  if (best == 0 || RemoveSeconds() == 0) {
    state.SkipWithError("a run failed");
    return;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kRuns *
                                               std::filesystem::file_size(Files().Source())));
  state.counters["best_ms"] = best * 1000;
  state.counters["x_remove"] = best / RemoveSeconds();
}

void BM_Show(benchmark::State& state) {
  Measure(state, Show);
}
void BM_RemoveAll(benchmark::State& state) {
  Measure(state, [&state] { return RemoveAll(state.range(0) == 1); });
}
void BM_Remove(benchmark::State& state) {
  Measure(state, Remove);
}

BENCHMARK(BM_Show)->Unit(benchmark::kMillisecond)->Iterations(1);
// Argument 1: verified, as the program saves; 0: the clean and the save alone.
BENCHMARK(BM_RemoveAll)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Remove)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace ostrinel
