#pragma once

// Builds small PDF files in memory for tests of the loading code: objects,
// classic tables and cross-reference streams at known offsets.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ostrinel::test {

// One classic table entry: ten digits of offset, five of generation, the
// type byte and the line end (two bytes in the standard form).
inline std::string TableEntry(int64_t offset, int generation, char type,
                              const std::string& eol = "\r\n") {
  std::string o = std::to_string(offset);
  std::string g = std::to_string(generation);
  return std::string(10 - o.size(), '0') + o + " " + std::string(5 - g.size(), '0') + g + " " +
         type + eol;
}

// Fields of a cross-reference stream entry, big-endian in the given widths.
inline std::string StreamEntry(const std::vector<std::pair<uint64_t, int>>& fields) {
  std::string bytes;
  for (auto [value, width] : fields) {
    for (int i = width - 1; i >= 0; --i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
  }
  return bytes;
}

class TinyPdf {
 public:
  explicit TinyPdf(const std::string& header = "%PDF-1.7\n") : data(header) {}

  // Appends text and gives the offset where it starts.
  int64_t Append(const std::string& text) {
    auto at = static_cast<int64_t>(data.size());
    data += text;
    return at;
  }
  // Appends "n g obj" body "endobj" and remembers its offset.
  int64_t Object(int number, const std::string& body, int generation = 0) {
    offsets[number] = Append(std::to_string(number) + " " + std::to_string(generation) + " obj\n" +
                             body + "\nendobj\n");
    if (generation != 0) generations[number] = generation;
    return offsets[number];
  }
  // A stream object with its data and a direct /Length; extra goes into the
  // dictionary.
  int64_t Stream(int number, const std::string& extra, const std::string& bytes) {
    return Object(number, "<< " + extra + " /Length " + std::to_string(bytes.size()) +
                              " >>\nstream\n" + bytes + "\nendstream");
  }
  // A classic table of one subsection 0..highest from the objects added
  // (missing numbers free), then its trailer; gives the offset of "xref".
  int64_t Table(const std::string& trailerEntries, const std::string& eol = "\r\n") {
    int highest = offsets.empty() ? 0 : offsets.rbegin()->first;
    std::string text = "xref\n0 " + std::to_string(highest + 1) + "\n";
    for (int n = 0; n <= highest; ++n) {
      auto found = offsets.find(n);
      auto generation = generations.find(n);
      text += found != offsets.end()
                  ? TableEntry(found->second, generation != generations.end() ? generation->second : 0,
                               'n', eol)
                  : TableEntry(0, 65535, 'f', eol);
    }
    text += "trailer\n<< /Size " + std::to_string(highest + 1) + " " + trailerEntries + " >>\n";
    return Append(text);
  }
  // A cross-reference stream object holding entries (already encoded);
  // gives its offset.
  int64_t XRefStream(int number, const std::string& dictEntries, const std::string& entries) {
    return Stream(number, "/Type /XRef " + dictEntries, entries);
  }
  // The finished file: "startxref", offset, "%%EOF".
  std::string Finish(int64_t startxref) const {
    return data + "startxref\n" + std::to_string(startxref) + "\n%%EOF\n";
  }

  std::string data;
  std::map<int, int64_t> offsets;
  // Generations other than 0, by object number, for Table.
  std::map<int, int> generations;
};

}  // namespace ostrinel::test
