#pragma once

// JP2 boxes made in memory: the signature, the metadata boxes editors write
// (an XMP packet in its uuid box, XML, rights, UUID info with a URL), the
// three ways a box gives its length, and a JP2 file put together from boxes
// around a code stream.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostrinel::test {

inline std::string BigEndianBytes(uint64_t value, int count) {
  std::string out(static_cast<size_t>(count), '\0');
  for (int i = count - 1; i >= 0; --i, value >>= 8)
    out[static_cast<size_t>(i)] = static_cast<char>(value & 0xFF);
  return out;
}

// How a box gives its length: LBox, LBox 1 with a 64-bit XLBox, LBox 0
// (the box runs to the end of the file).
enum class Jp2Length { kShort, kLong, kToTheEnd };

inline std::string Jp2Box(std::string_view type, std::string_view contents,
                          Jp2Length length = Jp2Length::kShort) {
  switch (length) {
    case Jp2Length::kShort:
      return BigEndianBytes(contents.size() + 8, 4) + std::string(type) + std::string(contents);
    case Jp2Length::kLong:
      return BigEndianBytes(1, 4) + std::string(type) + BigEndianBytes(contents.size() + 16, 8) +
             std::string(contents);
    case Jp2Length::kToTheEnd:
      break;
  }
  return BigEndianBytes(0, 4) + std::string(type) + std::string(contents);
}

inline const std::string kJp2SignatureBox = Jp2Box("jP  ", "\r\n\x87\n");
inline const std::string kJp2FileTypeBox = Jp2Box("ftyp", std::string("jp2 \0\0\0\0jp2 ", 12));

inline const std::string kXmpUuid(
    "\xBE\x7A\xCF\xCB\x97\xA9\x42\xE8\x9C\x71\x99\x94\x91\xE3\xAF\xAC", 16);

// An XMP packet naming creator as dc:creator.
inline std::string XmpPacket(const std::string& creator) {
  return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
         "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
         "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
         "<dc:creator><rdf:Seq><rdf:li>" +
         creator +
         "</rdf:li></rdf:Seq></dc:creator></rdf:Description></rdf:RDF></x:xmpmeta>"
         "<?xpacket end=\"w\"?>";
}

inline std::string Jp2XmpBox(const std::string& creator, Jp2Length length = Jp2Length::kShort) {
  return Jp2Box("uuid", kXmpUuid + XmpPacket(creator), length);
}

// UUID info: a list of one UUID (ulst) and the URL where more is said (url ).
inline std::string Jp2UuidInfoBox(Jp2Length length = Jp2Length::kShort) {
  const std::string list = Jp2Box("ulst", BigEndianBytes(1, 2) + std::string(16, '\x42'));
  const std::string url =
      Jp2Box("url ", std::string("\0\0\0\0", 4) + "http://example.com/scanner-7/" + '\0');
  return Jp2Box("uinf", list + url, length);
}

// Every metadata box the image finders list, each once.
inline std::vector<std::string> Jp2MetadataBoxes(Jp2Length length = Jp2Length::kShort) {
  return {Jp2XmpBox("Jane Scanner", length), Jp2Box("xml ", "<scan operator=\"Jane\"/>", length),
          Jp2Box("jp2i", "Copyright Jane's Scans", length), Jp2UuidInfoBox(length)};
}

// The bytes of boxes one after the other.
inline std::string Joined(const std::vector<std::string>& boxes) {
  std::string out;
  for (const std::string& box : boxes) out += box;
  return out;
}

// The top boxes of a JP2 file, walked by their 32-bit lengths (as
// opj_compress writes them).
inline std::vector<std::string> TopJp2Boxes(std::string_view file) {
  std::vector<std::string> boxes;
  size_t position = 0;
  while (position + 8 <= file.size() && boxes.size() < 64) {
    uint64_t length = 0;
    for (size_t i = 0; i < 4; ++i)
      length = length << 8 | static_cast<unsigned char>(file[position + i]);
    if (length < 8 || length > file.size() - position) length = file.size() - position;
    boxes.emplace_back(file.substr(position, length));
    position += length;
  }
  return boxes;
}

}  // namespace ostrinel::test
