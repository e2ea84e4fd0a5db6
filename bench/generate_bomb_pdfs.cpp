// Writes small PDF files that decompress to far more than they hold, the
// shapes bench/bomb_bench.sh measures `ostrinel show` and `ostrinel remove
// --all` on. Standalone (the C++ library and zlib only), like
// generate_bench_pdfs.cpp:
//
//   generate_bomb_pdfs attachments OUT  400 attachments without /Params
//                                       /Size, each 64 MiB of zeros deflated
//                                       twice (about 190 KB)
//   generate_bomb_pdfs jpeg OUT         one JPEG image, its scan data 250 MiB
//                                       of zeros, deflated twice before
//                                       DCTDecode, with an Exif and a comment
//                                       segment (about 1 KB)
//   generate_bomb_pdfs objstm OUT       four object streams of 250 MiB each,
//                                       deflated twice, each holding an
//                                       object the page uses (about 3 KB)
//   generate_bomb_pdfs xmp OUT          a catalog XMP packet of 60 MiB (a
//                                       well-formed packet of 3.5 million
//                                       subject keywords), deflated twice
//                                       (about 1 KB)
//
// Every file has a catalog and a page tree of one page. The
// output is the same for the same arguments; a size in MiB may follow the
// shape's name to make the decoded part smaller or larger (for the tests of
// a budget other than the default one).
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kAttachments = 400;
constexpr size_t kMiB = size_t{1} << 20;
constexpr size_t kAttachmentMiB = 64;
constexpr size_t kJpegMiB = 250;
constexpr size_t kObjectStreamMiB = 250;
constexpr int kObjectStreams = 4;
constexpr size_t kXmpMiB = 60;
// The zeros are deflated in pieces of this size, so no large buffer is made.
constexpr size_t kPieceBytes = 1 << 20;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "generate_bomb_pdfs: %s\n", what);
  std::exit(1);
}

// zlib-wrapped deflate data of head, then count bytes of pattern repeated
// (the last copy cut short), then tail, at the best compression; the
// repeated part is fed in pieces.
std::string DeflateFilled(std::string_view head, size_t count, std::string_view pattern,
                          std::string_view tail) {
  z_stream stream{};
  if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) Fail("deflateInit failed");
  std::string out;
  std::vector<char> buffer(kPieceBytes);
  auto feed = [&](const char* data, size_t size, int flush) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = static_cast<uInt>(size);
    do {
      stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
      stream.avail_out = static_cast<uInt>(buffer.size());
      if (deflate(&stream, flush) == Z_STREAM_ERROR) Fail("deflate failed");
      out.append(buffer.data(), buffer.size() - stream.avail_out);
    } while (stream.avail_out == 0 || stream.avail_in != 0);
  };
  feed(head.data(), head.size(), Z_NO_FLUSH);
  std::string piece;
  while (piece.size() < kPieceBytes) piece += pattern;
  // Whole copies of the pattern per piece, so the pieces join seamlessly.
  piece.resize(kPieceBytes - kPieceBytes % pattern.size());
  for (size_t left = count; left > 0;) {
    const size_t take = left < piece.size() ? left : piece.size();
    feed(piece.data(), take, Z_NO_FLUSH);
    left -= take;
  }
  feed(tail.data(), tail.size(), Z_FINISH);
  deflateEnd(&stream);
  return out;
}

std::string Deflate(std::string_view data) {
  return DeflateFilled(data, 0, std::string_view("\0", 1), {});
}

// head, count bytes of pattern repeated and tail, deflated twice: what a
// filter list [/FlateDecode /FlateDecode] undoes.
std::string DeflateTwice(std::string_view head, size_t count, std::string_view pattern,
                         std::string_view tail) {
  return Deflate(DeflateFilled(head, count, pattern, tail));
}

constexpr std::string_view kZero("\0", 1);

constexpr char kTwice[] = "/Filter [/FlateDecode /FlateDecode]";

// A file written in memory, object by object, with a classic table.
class TPdf {
 public:
  TPdf() : data_("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n") {}

  void Object(int number, const std::string& body) {
    offsets_[number] = data_.size();
    data_ += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
  }
  void Stream(int number, const std::string& entries, const std::string& bytes) {
    Object(number, "<< " + entries + " /Length " + std::to_string(bytes.size()) + " >>\nstream\n" +
                       bytes + "\nendstream");
  }
  // The catalog (1) with catalogEntries, the page tree (2) and one page (3)
  // with pageEntries.
  void OnePage(const std::string& catalogEntries, const std::string& pageEntries) {
    Object(1, "<< /Type /Catalog /Pages 2 0 R " + catalogEntries + " >>");
    Object(2, "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>");
    Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 612 792 ] " + pageEntries + " >>");
  }
  // Lists object number as the index-th object of object stream holder.
  void Compressed(int number, int holder, int index) { compressed_[number] = {holder, index}; }
  // The file with a classic table, or with a cross-reference stream when an
  // object is compressed (a classic table cannot list one).
  std::string Finish() const {
    return compressed_.empty() ? WithTable() : WithXRefStream();
  }

 private:
  int Highest() const {
    int highest = offsets_.rbegin()->first;
    if (!compressed_.empty()) highest = std::max(highest, compressed_.rbegin()->first);
    return highest;
  }
  std::string WithTable() const {
    const int highest = Highest();
    std::string text = data_;
    const size_t table = text.size();
    text += "xref\n0 " + std::to_string(highest + 1) + "\n";
    char entry[32];
    for (int n = 0; n <= highest; ++n) {
      auto found = offsets_.find(n);
      if (found == offsets_.end()) {
        text += "0000000000 65535 f \n";
        continue;
      }
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", found->second);
      text += entry;
    }
    return text + "trailer\n<< /Size " + std::to_string(highest + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
  }
  // Entries of widths 1, 4 and 2; the stream itself is the last object.
  std::string WithXRefStream() const {
    const int self = Highest() + 1;
    const size_t at = data_.size();
    std::string entries;
    auto put = [&entries](uint64_t value, int width) {
      for (int i = width - 1; i >= 0; --i) entries += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    for (int n = 0; n <= self; ++n) {
      auto plain = offsets_.find(n);
      auto packed = compressed_.find(n);
      if (n == self) {
        put(1, 1), put(at, 4), put(0, 2);
      } else if (plain != offsets_.end()) {
        put(1, 1), put(plain->second, 4), put(0, 2);
      } else if (packed != compressed_.end()) {
        put(2, 1), put(static_cast<uint64_t>(packed->second.first), 4);
        put(static_cast<uint64_t>(packed->second.second), 2);
      } else {
        put(0, 1), put(0, 4), put(0, 2);
      }
    }
    std::string text = data_ + std::to_string(self) + " 0 obj\n<< /Type /XRef /Size " +
                       std::to_string(self + 1) + " /W [1 4 2] /Root 1 0 R /Length " +
                       std::to_string(entries.size()) + " >>\nstream\n" + entries +
                       "\nendstream\nendobj\n";
    return text + "startxref\n" + std::to_string(at) + "\n%%EOF\n";
  }

  std::string data_;
  std::map<int, size_t> offsets_;
  std::map<int, std::pair<int, int>> compressed_;
};

std::string Attachments(size_t mib) {
  TPdf pdf;
  std::string names;
  const std::string data = DeflateTwice({}, mib * kMiB, kZero, {});
  for (int i = 0; i < kAttachments; ++i) {
    const int spec = 10 + 2 * i;
    const std::string name = "zeros" + std::to_string(i) + ".bin";
    names += "(" + name + ") " + std::to_string(spec) + " 0 R ";
    pdf.Object(spec, "<< /Type /Filespec /F (" + name + ") /EF << /F " +
                         std::to_string(spec + 1) + " 0 R >> >>");
    pdf.Stream(spec + 1, "/Type /EmbeddedFile " + std::string(kTwice), data);
  }
  pdf.OnePage("/Names << /EmbeddedFiles << /Names [ " + names + "] >> >>", "");
  return pdf.Finish();
}

std::string Segment(unsigned char marker, const std::string& payload) {
  const size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         payload;
}

// SOI, an Exif and a comment segment, the quantisation table, a frame header
// and a scan header: what a finder reads. The scan data follows.
std::string JpegHead() {
  std::string head = "\xFF\xD8";
  head += Segment(0xE1, std::string("Exif\0\0", 6) + "MM camera serial 0451");
  head += Segment(0xFE, "scanned by the bench");
  head += Segment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));
  head += Segment(0xC0, std::string("\x08\x00\x10\x00\x10\x01\x01\x11\x00", 9));
  head += Segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
  return head;
}

std::string Jpeg(size_t mib) {
  TPdf pdf;
  pdf.OnePage("", "/Resources << /XObject << /Im0 4 0 R >> >> /Contents 5 0 R");
  pdf.Stream(4,
             "/Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceGray "
             "/BitsPerComponent 8 /Filter [/FlateDecode /FlateDecode /DCTDecode]",
             DeflateTwice(JpegHead(), mib * kMiB, kZero, "\xFF\xD9"));
  pdf.Stream(5, "", "q 16 0 0 16 0 0 cm /Im0 Do Q");
  return pdf.Finish();
}

// Object 10 + k sits alone in object stream 20 + k, followed by the zeros.
std::string ObjectStreams(size_t mib) {
  TPdf pdf;
  std::string fonts;
  for (int k = 0; k < kObjectStreams; ++k) {
    fonts += "/F" + std::to_string(k) + " " + std::to_string(10 + k) + " 0 R ";
  }
  pdf.OnePage("", "/Resources << /Font << " + fonts + ">> >>");
  for (int k = 0; k < kObjectStreams; ++k) {
    const std::string table = std::to_string(10 + k) + " 0 ";
    const std::string object = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    pdf.Stream(20 + k,
               "/Type /ObjStm /N 1 /First " + std::to_string(table.size()) + " " + kTwice,
               DeflateTwice(table + object, mib * kMiB, kZero, {}));
    pdf.Compressed(10 + k, 20 + k, 0);
  }
  return pdf.Finish();
}

// One subject keyword of the packet, repeated.
constexpr std::string_view kKeyword = "<rdf:li>x</rdf:li>";

std::string Xmp(size_t mib) {
  const std::string head =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
      "rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:subject><rdf:Bag>";
  const std::string tail =
      "</rdf:Bag></dc:subject></rdf:Description></rdf:RDF></x:xmpmeta>\n"
      "<?xpacket end=\"w\"?>";
  TPdf pdf;
  pdf.OnePage("/Metadata 4 0 R", "");
  pdf.Stream(4, "/Type /Metadata /Subtype /XML " + std::string(kTwice),
             DeflateTwice(head, mib * kMiB / kKeyword.size() * kKeyword.size(), kKeyword, tail));
  return pdf.Finish();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr,
                 "usage: generate_bomb_pdfs attachments|jpeg|objstm|xmp [MIB] OUT\n");
    return 2;
  }
  const std::string shape = argv[1];
  const char* out = argv[argc - 1];
  const long given = argc == 4 ? std::atol(argv[2]) : 0;
  auto mib = [given](size_t standard) { return given > 0 ? static_cast<size_t>(given) : standard; };
  std::string pdf;
  if (shape == "attachments") {
    pdf = Attachments(mib(kAttachmentMiB));
  } else if (shape == "jpeg") {
    pdf = Jpeg(mib(kJpegMiB));
  } else if (shape == "objstm") {
    pdf = ObjectStreams(mib(kObjectStreamMiB));
  } else if (shape == "xmp") {
    pdf = Xmp(mib(kXmpMiB));
  } else {
    std::fprintf(stderr, "generate_bomb_pdfs: unknown shape %s\n", shape.c_str());
    return 2;
  }
  FILE* file = std::fopen(out, "wb");
  if (file == nullptr) {
    std::perror(out);
    return 1;
  }
  const bool written = std::fwrite(pdf.data(), 1, pdf.size(), file) == pdf.size();
  if (std::fclose(file) != 0 || !written) {
    std::perror(out);
    return 1;
  }
  return 0;
}
