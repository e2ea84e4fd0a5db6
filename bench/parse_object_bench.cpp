// Parse and serialise throughput of the object parser on large generated
// objects, and the cost of releasing every top object of a large store.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

constexpr size_t kTargetBytes = 10 * 1024 * 1024;

// "[1 0 R 2 0 R ...]" of about 10 MB, like a huge page list.
const std::string& ReferenceArrayText() {
  static const std::string text = [] {
    std::string out = "[";
    for (int i = 1; out.size() < kTargetBytes; ++i) out += std::to_string(i) + " 0 R ";
    return out + "]";
  }();
  return text;
}

void AppendNode(std::string& out, int depth, int& serial) {
  out += "<< /Type /Node /Serial " + std::to_string(serial++) +
         " /Rect [0 0 612.5 792] /Title (node\\(x\\)) /Id <0A1B2C3D>";
  if (depth > 0) {
    out += " /Left ";
    AppendNode(out, depth - 1, serial);
    out += " /Right ";
    AppendNode(out, depth - 1, serial);
  }
  out += " >>";
}

// A complete binary tree of dictionaries, 17 levels deep, about 10 MB.
const std::string& DictionaryTreeText() {
  static const std::string text = [] {
    std::string out;
    int serial = 0;
    AppendNode(out, 16, serial);
    return out;
  }();
  return text;
}

// Dictionaries nested 450 deep (close to the parser's limit), each level
// carrying a few hundred entries.
const std::string& DeepDictionaryChainText() {
  static const std::string text = [] {
    std::string out;
    for (int level = 0; level < 450; ++level) {
      out += "<< ";
      for (int k = 0; k < 200; ++k) out += "/K" + std::to_string(k) + " " + std::to_string(k) + " ";
      out += "/Next ";
    }
    out += "null";
    for (int level = 0; level < 450; ++level) out += " >>";
    return out;
  }();
  return text;
}

void Parse(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto store = std::make_unique<TPDFStructure>();
    benchmark::DoNotOptimize(store->ParseObject(text));
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void Serialize(benchmark::State& state, const std::string& text) {
  TPDFStructure store;
  TPDFObject* obj = store.ParseObject(text);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out = obj->Serialize();
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_ParseReferenceArray(benchmark::State& state) {
  Parse(state, ReferenceArrayText());
}
void BM_SerializeReferenceArray(benchmark::State& state) {
  Serialize(state, ReferenceArrayText());
}
void BM_ParseDictionaryTree(benchmark::State& state) {
  Parse(state, DictionaryTreeText());
}
void BM_SerializeDictionaryTree(benchmark::State& state) {
  Serialize(state, DictionaryTreeText());
}
void BM_ParseDeepDictionaryChain(benchmark::State& state) {
  Parse(state, DeepDictionaryChainText());
}
void BM_SerializeDeepDictionaryChain(benchmark::State& state) {
  Serialize(state, DeepDictionaryChainText());
}

// Releasing the top object of each of n indirect objects, as the writer does
// after writing each one: linear in n.
void BM_ReleaseEveryTopObject(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto store = std::make_unique<TPDFStructure>();
    std::vector<TPDFObject*> tops;
    for (int i = 0; i < count; ++i) {
      tops.push_back(store->ParseObject("<< /Type /Page /Parent 1 0 R /Contents " +
                                        std::to_string(i) + " 0 R /MediaBox [0 0 612 792] >>"));
    }
    state.ResumeTiming();
    for (TPDFObject* top : tops) top->ReleaseTree();
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_ParseReferenceArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializeReferenceArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDictionaryTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializeDictionaryTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDeepDictionaryChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializeDeepDictionaryChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReleaseEveryTopObject)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ostrinel
