// Writes the large PDF files that scripts/bench measures the program and its
// peers on. Standalone (the C++ library and zlib only), so that the script
// can build it without the project's build:
//
//   generate_bench_pdfs classic OUT      20,000 pages, plain objects, one
//                                        classic table (about 119 MB)
//   generate_bench_pdfs objstm OUT       the same pages with compressed
//                                        contents, the other objects in object
//                                        streams, a cross-reference stream
//   generate_bench_pdfs objects N OUT    N small objects reachable from the
//                                        catalog, one classic table
//   generate_bench_pdfs huge OUT         1,088 pages with a 4 MiB image each
//                                        (4.25 GiB), the XMP packet last,
//                                        past 4 GiB
//   generate_bench_pdfs huge-streams OUT 17 pages, each with an unfiltered
//                                        image of 256 MiB (4.25 GiB), the
//                                        image data left as holes of the
//                                        file, so it is made in an instant
//
// Every file has a catalog with an XMP packet (/Metadata) and a page tree.
// The output is the same for the same arguments.
#include <zlib.h>

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 20'000;
// Lines of text per page; with their varying numbers a page's content is
// about 5.3 KB plain and compresses about six times.
constexpr int kLinesPerPage = 95;
// Objects per object stream in the object-stream file.
constexpr int kObjectsPerStream = 100;
// The small objects of the objects file hang from arrays of this many.
constexpr int kObjectsPerGroup = 1000;
constexpr int kHugePages = 1088;
constexpr size_t kImageBytes = 4 << 20;
constexpr int kHugeStreamPages = 17;
// An 8192 x 8192 CMYK image of 8 bits per component.
constexpr uint64_t kHugeStreamBytes = uint64_t{256} << 20;

// Deterministic pseudo-random numbers for the text of the pages.
uint32_t NextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

std::string Packet() {
  std::string packet =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
      "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"><dc:title><rdf:Alt><rdf:li "
      "xml:lang=\"x-default\">A large benchmark document</rdf:li></rdf:Alt></dc:title>"
      "<xmp:CreateDate>2024-05-01T10:00:00Z</xmp:CreateDate><pdf:Producer>generate_bench_pdfs"
      "</pdf:Producer></rdf:Description></rdf:RDF></x:xmpmeta>\n";
  return packet + std::string(2000, ' ') + "\n<?xpacket end=\"w\"?>";
}

std::string PageContent(int page) {
  uint32_t state = static_cast<uint32_t>(page) * 2654435761u + 1;
  std::string content;
  char line[96];
  for (int i = 0; i < kLinesPerPage; ++i) {
    std::snprintf(line, sizeof line, "BT /F1 10 Tf 72 %d Td (Line %d of page %d: %05x) Tj ET\n",
                  780 - 7 * i, i + 1, page + 1, NextRandom(state) & 0xFFFFF);
    content += line;
  }
  return content;
}

std::string Deflate(const std::string& data) {
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), data.size(), 6) != Z_OK) {
    std::fprintf(stderr, "generate_bench_pdfs: compression failed\n");
    std::exit(1);
  }
  out.resize(size);
  return out;
}

std::string TableEntry(uint64_t offset) {
  char entry[32];
  std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offset));
  return entry;
}

// A file written object by object, remembering each object's offset.
class TWriter {
 public:
  explicit TWriter(const char* path) : file_(std::fopen(path, "wb")) {
    if (file_ == nullptr) {
      std::perror(path);
      std::exit(1);
    }
    Put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
  }
  ~TWriter() {
    if (std::fclose(file_) != 0) {
      std::perror("generate_bench_pdfs");
      std::exit(1);
    }
  }

  void Put(const std::string& bytes) { Put(bytes.data(), bytes.size()); }
  void Put(const char* bytes, size_t size) {
    if (std::fwrite(bytes, 1, size, file_) != size) {
      std::perror("generate_bench_pdfs");
      std::exit(1);
    }
    position_ += size;
  }
  void Object(int number, const std::string& body) {
    Note(number);
    Put(std::to_string(number) + " 0 obj\n" + body + "\nendobj\n");
  }
  void Stream(int number, const std::string& entries, const std::string& data) {
    Note(number);
    Put(std::to_string(number) + " 0 obj\n<< " + entries + " /Length " +
        std::to_string(data.size()) + " >>\nstream\n");
    Put(data);
    Put("\nendstream\nendobj\n");
  }
  // A classic table over objects 0..highest and the trailer.
  void FinishWithTable(const std::string& trailer) {
    const uint64_t table = position_;
    std::string text = "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
    for (size_t n = 1; n < offsets_.size(); ++n) {
      text += offsets_[n] != 0 ? TableEntry(offsets_[n]) : std::string("0000000000 00000 f \n");
      if (text.size() > (1 << 20)) {
        Put(text);
        text.clear();
      }
    }
    Put(text + "trailer\n<< /Size " + std::to_string(offsets_.size()) + " " + trailer +
        " >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
  }
  // A stream of size zero bytes that are not written: the file gets a hole.
  void SparseStream(int number, const std::string& entries, uint64_t size) {
    Note(number);
    Put(std::to_string(number) + " 0 obj\n<< " + entries + " /Length " + std::to_string(size) +
        " >>\nstream\n");
    if (std::fflush(file_) != 0 ||
        fseeko(file_, static_cast<off_t>(position_ + size), SEEK_SET) != 0) {
      std::perror("generate_bench_pdfs");
      std::exit(1);
    }
    position_ += size;
    Put("\nendstream\nendobj\n");
  }
  uint64_t Position() const { return position_; }
  std::vector<uint64_t>& Offsets() { return offsets_; }

 private:
  void Note(int number) {
    if (offsets_.size() <= static_cast<size_t>(number)) offsets_.resize(number + 1, 0);
    offsets_[number] = position_;
  }

  std::FILE* file_;
  uint64_t position_ = 0;
  std::vector<uint64_t> offsets_{0};
};

std::string Kids(int first, int count, int step) {
  std::string kids;
  for (int i = 0; i < count; ++i) kids += std::to_string(first + step * i) + " 0 R ";
  return kids;
}

std::string PageDictionary(int contents) {
  return "<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 612 792 ] /Resources << /Font << /F1 3 0 R "
         ">> >> /Contents " +
         std::to_string(contents) + " 0 R >>";
}

// Objects: 1 catalog, 2 page tree, 3 font, 4 packet, then per page a page
// and its content stream.
void Classic(const char* path) {
  TWriter out(path);
  out.Object(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>");
  out.Object(2, "<< /Type /Pages /Count " + std::to_string(kPages) + " /Kids [ " +
                    Kids(5, kPages, 2) + "] >>");
  out.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  out.Stream(4, "/Type /Metadata /Subtype /XML", Packet());
  for (int i = 0; i < kPages; ++i) {
    out.Object(5 + 2 * i, PageDictionary(6 + 2 * i));
    out.Stream(6 + 2 * i, "", PageContent(i));
  }
  out.FinishWithTable("/Root 1 0 R");
}

// The same objects: content streams compressed and top-level (streams cannot
// live in object streams), every other object but the packet in object
// streams, and a compressed cross-reference stream with /W [ 1 4 2 ].
void ObjectStreams(const char* path) {
  TWriter out(path);
  const int pageObjects = 5 + 2 * kPages;
  std::vector<std::pair<int, std::string>> small = {
      {1, "<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>"},
      {2, "<< /Type /Pages /Count " + std::to_string(kPages) + " /Kids [ " + Kids(5, kPages, 2) +
              "] >>"},
      {3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}};
  for (int i = 0; i < kPages; ++i) small.emplace_back(5 + 2 * i, PageDictionary(6 + 2 * i));
  out.Stream(4, "/Type /Metadata /Subtype /XML", Packet());
  for (int i = 0; i < kPages; ++i) {
    out.Stream(6 + 2 * i, "/Filter /FlateDecode", Deflate(PageContent(i)));
  }
  // (object stream number, index) of every object put in one.
  std::vector<std::pair<int, int>> where(pageObjects + small.size() / kObjectsPerStream + 2, {0, 0});
  int next = pageObjects;
  for (size_t first = 0; first < small.size(); first += kObjectsPerStream) {
    const int number = next++;
    std::string table, bodies;
    for (size_t k = first; k < small.size() && k < first + kObjectsPerStream; ++k) {
      table += std::to_string(small[k].first) + " " + std::to_string(bodies.size()) + " ";
      bodies += small[k].second + "\n";
      where[small[k].first] = {number, static_cast<int>(k - first)};
    }
    const int count = static_cast<int>(std::min<size_t>(kObjectsPerStream, small.size() - first));
    out.Stream(number,
               "/Type /ObjStm /N " + std::to_string(count) + " /First " +
                   std::to_string(table.size()) + " /Filter /FlateDecode",
               Deflate(table + bodies));
  }
  const int xref = next++;
  out.Offsets().resize(xref + 1, 0);
  out.Offsets()[xref] = out.Position();
  std::string entries;
  auto field = [&entries](uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) entries += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  for (int n = 0; n <= xref; ++n) {
    const bool compressed = n < static_cast<int>(where.size()) && where[n].first != 0;
    const uint64_t offset = out.Offsets().size() > static_cast<size_t>(n) ? out.Offsets()[n] : 0;
    field(compressed ? 2 : (offset != 0 ? 1 : 0), 1);
    field(compressed ? where[n].first : offset, 4);
    field(compressed ? where[n].second : (n == 0 ? 65535 : 0), 2);
  }
  const std::string data = Deflate(entries);
  const uint64_t start = out.Position();
  out.Put(std::to_string(xref) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(xref + 1) +
          " /W [ 1 4 2 ] /Root 1 0 R /Filter /FlateDecode /Length " +
          std::to_string(data.size()) + " >>\nstream\n");
  out.Put(data);
  out.Put("\nendstream\nendobj\nstartxref\n" + std::to_string(start) + "\n%%EOF\n");
}

// Objects: 1 catalog, 2 page tree, 3 its one page, 4 packet, 5 an array of
// the group arrays, then the groups, then the small objects.
void ManyObjects(int count, const char* path) {
  TWriter out(path);
  const int groups = (count + kObjectsPerGroup - 1) / kObjectsPerGroup;
  const int firstGroup = 6;
  const int firstSmall = firstGroup + groups;
  out.Object(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R /BenchObjects 5 0 R >>");
  out.Object(2, "<< /Type /Pages /Count 1 /Kids [ 3 0 R ] >>");
  out.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 612 792 ] >>");
  out.Stream(4, "/Type /Metadata /Subtype /XML", Packet());
  out.Object(5, "[ " + Kids(firstGroup, groups, 1) + "]");
  for (int g = 0; g < groups; ++g) {
    const int first = g * kObjectsPerGroup;
    out.Object(firstGroup + g,
               "[ " + Kids(firstSmall + first, std::min(kObjectsPerGroup, count - first), 1) + "]");
  }
  for (int i = 0; i < count; ++i) {
    out.Object(firstSmall + i, "<< /N " + std::to_string(i) + " /Rect [ 0 0 612 792 ] >>");
  }
  out.FinishWithTable("/Root 1 0 R");
}

// Objects: 1 catalog, 2 page tree, 3 the pages' shared content, then per page
// a page and its image, and the packet last.
void Huge(const char* path) {
  TWriter out(path);
  const int packet = 4 + 2 * kHugePages;
  out.Object(1, "<< /Type /Catalog /Pages 2 0 R /Metadata " + std::to_string(packet) + " 0 R >>");
  out.Object(2, "<< /Type /Pages /Count " + std::to_string(kHugePages) + " /Kids [ " +
                    Kids(4, kHugePages, 2) + "] >>");
  out.Stream(3, "", "q 612 0 0 792 0 0 cm /Im1 Do Q");
  std::string image(kImageBytes, '\0');
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
  for (int i = 0; i < kHugePages; ++i) {
    out.Object(4 + 2 * i, "<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 612 792 ] /Resources << "
                          "/XObject << /Im1 " +
                              std::to_string(5 + 2 * i) + " 0 R >> >> /Contents 3 0 R >>");
    out.Stream(5 + 2 * i,
               "/Type /XObject /Subtype /Image /Width 1024 /Height 1024 /ColorSpace /DeviceCMYK "
               "/BitsPerComponent 8",
               image);
  }
  out.Stream(packet, "/Type /Metadata /Subtype /XML", Packet());
  out.FinishWithTable("/Root 1 0 R");
}

// Objects: 1 catalog, 2 page tree, 3 the pages' shared content, then per page
// a page and its image, and the packet last.
void HugeStreams(const char* path) {
  TWriter out(path);
  const int packet = 4 + 2 * kHugeStreamPages;
  out.Object(1, "<< /Type /Catalog /Pages 2 0 R /Metadata " + std::to_string(packet) + " 0 R >>");
  out.Object(2, "<< /Type /Pages /Count " + std::to_string(kHugeStreamPages) + " /Kids [ " +
                    Kids(4, kHugeStreamPages, 2) + "] >>");
  out.Stream(3, "", "q 612 0 0 792 0 0 cm /Im1 Do Q");
  for (int i = 0; i < kHugeStreamPages; ++i) {
    out.Object(4 + 2 * i, "<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 612 792 ] /Resources << "
                          "/XObject << /Im1 " +
                              std::to_string(5 + 2 * i) + " 0 R >> >> /Contents 3 0 R >>");
    out.SparseStream(5 + 2 * i,
                     "/Type /XObject /Subtype /Image /Width 8192 /Height 8192 /ColorSpace "
                     "/DeviceCMYK /BitsPerComponent 8",
                     kHugeStreamBytes);
  }
  out.Stream(packet, "/Type /Metadata /Subtype /XML", Packet());
  out.FinishWithTable("/Root 1 0 R");
}

int Usage() {
  std::fprintf(stderr,
               "usage: generate_bench_pdfs classic|objstm|huge|huge-streams OUT\n"
               "       generate_bench_pdfs objects COUNT OUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "classic") == 0) {
    Classic(argv[2]);
  } else if (argc == 3 && std::strcmp(argv[1], "objstm") == 0) {
    ObjectStreams(argv[2]);
  } else if (argc == 3 && std::strcmp(argv[1], "huge") == 0) {
    Huge(argv[2]);
  } else if (argc == 3 && std::strcmp(argv[1], "huge-streams") == 0) {
    HugeStreams(argv[2]);
  } else if (argc == 4 && std::strcmp(argv[1], "objects") == 0 && std::atoi(argv[2]) > 0) {
    ManyObjects(std::atoi(argv[2]), argv[3]);
  } else {
    return Usage();
  }
  return 0;
}
