// Load and save throughput on a large generated document: about 64 MB in
// 20,000 pages, each with a content stream, a font resource and an
// annotation, so that the writer copies many objects and streams. Reported as
// bytes of the source processed per second of wall time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/VovovODEDocument.h"
#include "support/VovovODEStream.h"

namespace ostrinel {
namespace {

constexpr int kPages = 20'000;
constexpr size_t kContentBytes = 3000;

std::string TableEntry(size_t offset) {
  std::string digits = std::to_string(offset);
  return std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
}

// Objects: 1 catalog, 2 page tree, 3 font, then per page i: page, content
// stream, annotation.
const std::string& LargeFile() {
  static const std::string file = [] {
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets(4 + 3 * kPages, 0);
    auto object = [&out, &offsets](int number, const std::string& body) {
      offsets[static_cast<size_t>(number)] = out.size();
      out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    };
    std::string kids;
    for (int i = 0; i < kPages; ++i) kids += std::to_string(4 + 3 * i) + " 0 R ";
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    object(2, "<< /Type /Pages /Count " + std::to_string(kPages) + " /Kids [" + kids + "] >>");
    object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::string content;
    while (content.size() < kContentBytes)
      content += "BT /F1 12 Tf 72 712 Td (Hello, pages) Tj ET\n";
    for (int i = 0; i < kPages; ++i) {
      int page = 4 + 3 * i;
      object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                       std::to_string(page + 1) + " 0 R /Resources << /Font << /F1 3 0 R >> >> " +
                       "/Annots [" + std::to_string(page + 2) + " 0 R] >>");
      object(page + 1, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                           "\nendstream");
      object(page + 2, "<< /Type /Annot /Subtype /Text /Rect [10 10 20 20] /Contents (note " +
                           std::to_string(i) + ") >>");
    }
    size_t table = out.size();
    out += "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f \n";
    for (size_t n = 1; n < offsets.size(); ++n) out += TableEntry(offsets[n]);
    out += "trailer\n<< /Size " + std::to_string(offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(table) + "\n%%EOF\n";
    return out;
  }();
  return file;
}

std::unique_ptr<TPDFDocument> Load(const std::string& file) {
  auto doc = std::make_unique<TPDFDocument>();
  TVovovODEMemoryStream stream(file);
  doc->LoadFromStream(stream);
  return doc;
}

void BM_LoadAndSaveToMemory(benchmark::State& state) {
  const std::string& file = LargeFile();
  for (auto _ : state) {
    auto doc = Load(file);
    TVovovODEMemoryStream out;
    if (!doc->SaveToStream(out)) state.SkipWithError("save failed");
    benchmark::DoNotOptimize(out.Data().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_LoadAndSaveToMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file is flushed to the disk before it replaces the target, so this
// includes the disk's write speed.
void BM_LoadAndSaveToFile(benchmark::State& state) {
  const std::string& file = LargeFile();
  const std::string target =
      (std::filesystem::temp_directory_path() / ("ostrinel-save-bench-" + std::to_string(getpid())))
          .string();
  for (auto _ : state) {
    auto doc = Load(file);
    if (!doc->SaveToFile(std::u16string(target.begin(), target.end()))) {
      state.SkipWithError("save failed");
    }
  }
  std::remove(target.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_LoadAndSaveToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ostrinel
