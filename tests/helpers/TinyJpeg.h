#pragma once

// Small baseline JPEG files made in memory: a grey picture drawn in 8x8
// blocks of one level each, and the metadata segments cameras and editors
// write (Exif with a GPS position, XMP, ICC, Photoshop/IPTC, comment, Adobe),
// so tests need no image tool.

#include <cstdint>
#include <functional>
#include <string>

namespace ostrinel::test {

// A marker segment: 0xFF marker, a two-byte length counting itself, payload.
inline std::string JpegSegment(unsigned char marker, const std::string& payload) {
  size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         payload;
}

// Bits written most significant first, with a zero stuffed after every 0xFF
// byte as entropy-coded data requires.
class JpegBitWriter {
 public:
  void Put(uint32_t bits, int count) {
    for (int i = count - 1; i >= 0; --i) {
      byte_ = static_cast<uint8_t>(byte_ << 1 | ((bits >> i) & 1));
      if (++filled_ == 8) Emit();
    }
  }
  // Pads the last byte with one bits and gives the data.
  std::string Finish() {
    while (filled_ != 0) Put(1, 1);
    return out_;
  }

 private:
  void Emit() {
    out_ += static_cast<char>(byte_);
    if (byte_ == 0xFF) out_ += '\0';
    byte_ = 0;
    filled_ = 0;
  }
  std::string out_;
  uint8_t byte_ = 0;
  int filled_ = 0;
};

// The tables and scan of a greyscale baseline JPEG of blocksWide x blocksHigh
// blocks of 8x8 pixels, block (x, y) of grey level level(x, y) (0..255): one
// quantisation table of ones, a DC table whose code for category c is the
// four bits of c, an AC table holding only the end-of-block code "0".
inline std::string JpegTablesAndScan(int blocksWide, int blocksHigh,
                                     const std::function<int(int, int)>& level) {
  std::string dc{'\x00', 0, 0, 0, 12};
  dc += std::string(12, '\0');
  for (char c = 0; c < 12; ++c) dc += c;
  std::string ac{'\x10', 1};
  ac += std::string(15, '\0') + std::string(1, '\0');
  const int width = blocksWide * 8, height = blocksHigh * 8;
  std::string frame{8,
                    static_cast<char>(height >> 8),
                    static_cast<char>(height & 0xFF),
                    static_cast<char>(width >> 8),
                    static_cast<char>(width & 0xFF),
                    1,
                    1,
                    0x11,
                    0};
  std::string out = JpegSegment(0xDB, std::string(1, '\0') + std::string(64, '\x01')) +
                    JpegSegment(0xC0, frame) + JpegSegment(0xC4, dc) + JpegSegment(0xC4, ac) +
                    JpegSegment(0xDA, std::string{1, 1, 0, 0, 63, 0});
  JpegBitWriter bits;
  int previous = 0;
  for (int y = 0; y < blocksHigh; ++y) {
    for (int x = 0; x < blocksWide; ++x) {
      // A flat block's pixels are DC / 8 + 128.
      int value = 8 * (level(x, y) - 128);
      int diff = value - previous;
      previous = value;
      int category = 0;
      for (int magnitude = diff < 0 ? -diff : diff; magnitude != 0; magnitude >>= 1) ++category;
      bits.Put(static_cast<uint32_t>(category), 4);
      if (category > 0) {
        bits.Put(static_cast<uint32_t>(diff < 0 ? diff + (1 << category) - 1 : diff), category);
      }
      bits.Put(0, 1);
    }
  }
  return out + bits.Finish() + "\xFF\xD9";
}

// A TIFF entry of a big-endian Exif block: tag, type, count, value or offset.
inline std::string TiffEntry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
  std::string e;
  for (uint32_t v : {uint32_t{tag} << 16 | type, count, value})
    for (int i = 3; i >= 0; --i) e += static_cast<char>((v >> (8 * i)) & 0xFF);
  return e;
}

// APP1 Exif: IFD0 with Artist "Jane Doe" and a GPS IFD at latitude 48 N.
inline std::string JpegExifWithGps() {
  // Offsets count from the "MM" byte order mark.
  std::string tiff = std::string("MM\0\x2A\0\0\0\x08", 8);
  tiff += std::string("\0\x02", 2) + TiffEntry(0x013B, 2, 9, 38) + TiffEntry(0x8825, 4, 1, 48) +
          std::string(4, '\0');
  // Artist, padded to an even offset for the GPS IFD.
  tiff += std::string("Jane Doe\0\0", 10);
  tiff += std::string("\0\x02", 2) + TiffEntry(0x0001, 2, 2, 0x4E000000) +
          TiffEntry(0x0002, 5, 3, 78) + std::string(4, '\0');
  for (uint32_t part : {48u, 1u, 8u, 1u, 30u, 1u})
    for (int i = 3; i >= 0; --i) tiff += static_cast<char>((part >> (8 * i)) & 0xFF);
  return JpegSegment(0xE1, std::string("Exif\0\0", 6) + tiff);
}

inline std::string JpegXmp() {
  return JpegSegment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                               "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                               "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                               "<rdf:Description xmlns:dc='http://purl.org/dc/elements/1.1/' "
                               "dc:format='image/jpeg'><dc:creator><rdf:Seq><rdf:li>Jane Doe"
                               "</rdf:li></rdf:Seq></dc:creator></rdf:Description></rdf:RDF>"
                               "</x:xmpmeta>");
}

// APP13: a Photoshop resource block holding an IPTC record with By-line.
inline std::string JpegPhotoshopIptc() {
  std::string iptc = std::string("\x1C\x02\x50\x00\x08", 5) + "Jane Doe";
  std::string resource = std::string("8BIM\x04\x04\0\0", 8) +
                         std::string{0, 0, 0, static_cast<char>(iptc.size())} + iptc;
  return JpegSegment(0xED, std::string("Photoshop 3.0\0", 14) + resource);
}

inline std::string JpegComment() {
  return JpegSegment(0xFE, "Scanned by Jane Doe");
}

// APP0 JFIF 1.2, 72 dots per inch.
inline std::string JpegJfif() {
  return JpegSegment(0xE0, std::string("JFIF\0\x01\x02\x01\0\x48\0\x48\0\0", 14));
}

// APP2 with an ICC profile of a header and no tags; decoders of PDF images
// pass it by.
inline std::string JpegIcc() {
  return JpegSegment(0xE2,
                     std::string("ICC_PROFILE\0\x01\x01\0\0\0\x84", 18) + std::string(128, '\0'));
}

// APP14 Adobe, colour transform 0 (none).
inline std::string JpegAdobe() {
  return JpegSegment(0xEE, std::string("Adobe\0\x64\0\0\0\0\0", 12));
}

// A 32x32 grey picture of four bands, carrying every metadata segment
// beside APP0, APP2 and APP14.
inline std::string JpegWithEveryMetadata() {
  auto bands = [](int x, int y) { return 40 + 50 * ((x + y) % 4); };
  return "\xFF\xD8" + JpegJfif() + JpegExifWithGps() + JpegXmp() + JpegIcc() + JpegPhotoshopIptc() +
         JpegComment() + JpegAdobe() + JpegTablesAndScan(4, 4, bands);
}

// The same picture with the metadata segments cut: what a clean keeps.
inline std::string JpegWithoutMetadata() {
  auto bands = [](int x, int y) { return 40 + 50 * ((x + y) % 4); };
  return "\xFF\xD8" + JpegJfif() + JpegIcc() + JpegAdobe() + JpegTablesAndScan(4, 4, bands);
}

}  // namespace ostrinel::test
