// The remove action over the real files of the corpus: load, empty the XMP
// packet, save to a new file, and let the reference tools judge the result
// against the source. The corpus is split into shards so that CTest can run
// them side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "document/VovovODEDocument.h"
#include "facade/VovovODE0724.h"
#include "helpers/PdfDateForm.h"
#include "support/Corpus.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "support/WrittenFileJudge.h"

namespace ostrinel {
namespace {

using ostrinel::testing::CatalogPacket;
using ostrinel::testing::CorpusFile;
using ostrinel::testing::TempDir;
using ostrinel::testing::LoadCorpus;
using ostrinel::testing::QpdfRead;
using ostrinel::testing::RunTool;

constexpr int kShards = 4;
// Lines of a packet shorter than this are too common to tell it apart.
constexpr size_t kMinDistinctLine = 12;

// Files whose save is refused on purpose: written out, objects that cannot be
// read from their object streams would become null and be lost.
const std::set<std::string> kRefusedSaves = {
    "qpdf__xref-compressed-in-compressed.pdf",  // object streams inside object streams
};

// The XMP filters (manifest column xmp_filter) the engine decodes; a packet
// behind another filter is given as stored.
bool EngineDecodes(const std::string& filter) {
  return filter.empty() || filter == "none" || filter == "FlateDecode" || filter == "Crypt" ||
         filter == "ASCIIHexDecode";
}

// The text between the first "open" in text and the next "close" after
// it; nothing when either is missing.
std::optional<std::string> Between(const std::string& text, const std::string& open,
                                   const std::string& close) {
  const size_t start = text.find(open);
  if (start == std::string::npos) return std::nullopt;
  const size_t end = text.find(close, start + open.size());
  if (end == std::string::npos) return std::nullopt;
  return text.substr(start + open.size(), end - start - open.size());
}

// The object number of the reference that key holds in the dictionary text
// qpdf shows ("/Key 12 0 R"); empty when it holds none.
std::string ReferenceOf(const std::string& text, const std::string& key) {
  std::optional<std::string> value = Between(text, "/" + key + " ", " R");
  if (!value) return "";
  const size_t space = value->find(' ');
  const std::string number = value->substr(0, space);
  const bool digits =
      !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
  return digits && space != std::string::npos ? number : "";
}

std::string ShowObject(const std::string& path, const std::string& number) {
  return RunTool({"qpdf", "--show-object=" + number, path}).out;
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The longest line of packet that occurs exactly once in the source's
// uncompressed form, so that finding it in the output means the packet
// survived; empty when no line is distinctive.
std::string DistinctLine(const std::string& packet, const std::string& sourceQdf) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i <= packet.size(); ++i) {
    if (i == packet.size() || packet[i] == '\n' || packet[i] == '\r') {
      std::string line = packet.substr(start, i - start);
      line.erase(0, line.find_first_not_of(" \t"));
      if (line.size() >= kMinDistinctLine) lines.push_back(line);
      start = i + 1;
    }
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (const std::string& line : lines) {
    if (Occurrences(sourceQdf, line) == 1) return line;
  }
  return "";
}

std::string TrailerId(const std::string& path) {
  return Between(ShowObject(path, "trailer"), "/ID [", "]").value_or("");
}

// The information dictionary as qpdf shows it (decrypted), with its /ModDate
// taken out into modDate; empty when the trailer has no /Info.
std::string InfoWithoutModDate(const std::string& path, std::string& modDate) {
  const std::string info = ReferenceOf(ShowObject(path, "trailer"), "Info");
  if (info.empty()) return "";
  std::string text = ShowObject(path, info);
  if (std::optional<std::string> date = Between(text, " /ModDate (", ")")) {
    modDate = *date;
    text.erase(text.find(" /ModDate ("), date->size() + 12);
  }
  return text;
}

// The information dictionary of the copy is the source's with /ModDate set
// to a PDF date of the save; empty when it is.
std::string CheckInfo(const std::string& source, const std::string& out) {
  std::string oldDate, newDate;
  std::string before = InfoWithoutModDate(source, oldDate);
  const std::string after = InfoWithoutModDate(out, newDate);
  if (!ostrinel::test::IsEnginePdfDate(newDate)) return "/ModDate not a date: " + newDate;
  if (before.empty()) before = "<< >>\n";
  return after == before ? "" : "information differs: " + before + " / " + after;
}

// What the judges find wrong with the saved copy of source; empty when
// nothing is.
std::string JudgeOutput(const CorpusFile& source, const std::string& out,
                        const std::string& oldPacket) {
  // The manifest marks files on which qpdf's own check takes half a minute.
  ostrinel::testing::JudgeOptions judged;
  judged.check = source.Field("qpdf_check").find("slow") == std::string::npos;
  if (std::string faults = ostrinel::testing::JudgeWrittenFile(source.path, out, judged);
      !faults.empty()) {
    return faults;
  }
  // The keys of an encrypted file derive from its /ID.
  if (source.Field("encryption") != "no" && TrailerId(out) != TrailerId(source.path)) {
    return "/ID changed";
  }
  if (std::string info = CheckInfo(source.path, out); !info.empty()) return info;
  const std::optional<std::string> left = CatalogPacket(out, "");
  if (!left) return "no /Metadata in the catalog";
  if (!left->empty()) return "metadata stream not empty";
  if (oldPacket.empty()) return "";
  const std::string line = DistinctLine(
      oldPacket, RunTool({"qpdf", "--qdf", "--object-streams=disable", source.path, "-"}).out);
  if (!line.empty() &&
      RunTool({"qpdf", "--qdf", "--object-streams=disable", out, "-"}).out.find(line) !=
          std::string::npos) {
    return "old packet text left: " + line.substr(0, 80);
  }
  return "";
}

// Runs the remove on one file; checked counts the files judged.
std::string RemoveAndJudge(const CorpusFile& file, const TempDir& dir, int& checked) {
  if (!QpdfRead(RunTool({"qpdf", "--show-npages", file.path}).exit_code)) return "";
  TVovovODE0724 engine;
  if (engine.LoadFromFile(file.path) != 1) return "";
  const std::string packet = engine.GetXMPMetadata();
  const std::optional<std::string> qpdfPacket = CatalogPacket(file.path, "");
  const bool changeable = engine.SelectedDocument()->CanChangeObjects();
  if (changeable && qpdfPacket && EngineDecodes(file.Field("xmp_filter")) &&
      packet != *qpdfPacket) {
    return "packet differs from qpdf's";
  }
  if (engine.SetXMPMetadata("") != (changeable ? 1 : 0)) return "SetXMPMetadata answer";
  if (!changeable) return packet.empty() ? "" : "packet read without a key";
  const std::string out = (dir / (std::to_string(checked) + ".pdf")).string();
  const std::string name = std::filesystem::path(file.path).filename().string();
  if (kRefusedSaves.contains(name)) {
    return engine.SaveToFile(out) == 0 && !std::filesystem::exists(out) ? "" : "save not refused";
  }
  if (engine.SaveToFile(out) != 1) return "save failed";
  ++checked;
  return JudgeOutput(file, out, packet);
}

class RemoveCorpusTest : public ::testing::TestWithParam<int> {};

TEST_P(RemoveCorpusTest, SavedCopyKeepsPagesTextAndEncryptionWithoutThePacket) {
  const std::vector<CorpusFile> corpus = LoadCorpus();
  if (corpus.empty()) GTEST_SKIP() << "no corpus at " << ostrinel::testing::CorpusDir();
  TempDir dir;
  int checked = 0;
  for (size_t i = static_cast<size_t>(GetParam()); i < corpus.size(); i += kShards) {
    EXPECT_EQ(RemoveAndJudge(corpus[i], dir, checked), "") << corpus[i].path;
  }
  EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, RemoveCorpusTest, ::testing::Range(0, kShards));

}  // namespace
}  // namespace ostrinel
