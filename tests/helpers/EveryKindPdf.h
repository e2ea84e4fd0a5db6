#pragma once

// A small PDF that holds metadata of every kind the inventory knows, for the
// tests of finders, removers and the whole clean: XMP on the catalog, a
// page, an image and a form; /PieceInfo on the catalog, the page and the
// form; a page thumbnail; a markup annotation with author and dates beside a
// form field whose /T is its name; two JPEG images carrying Exif with a GPS
// position, XMP, IPTC and a comment (one of them behind Flate); an embedded
// file; an information dictionary changed by an incremental update, so an
// earlier revision holds the old author; and an object nothing refers to.

#include <string>

#include "helpers/Deflate.h"
#include "helpers/TinyJpeg.h"
#include "helpers/TinyPdf.h"

namespace ostrinel::test {

// The attachment's bytes; a clean must leave them as they are.
inline const std::string kEveryKindAttachment = "Minutes of the meeting, kept as they are.\n";

// An XMP packet naming its owner and Jane Doe as creator.
inline std::string XmpPacketOf(const std::string& owner) {
  return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
         "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
         "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
         "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>"
         "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" +
         owner +
         "</rdf:li></rdf:Alt></dc:title><dc:creator><rdf:Seq><rdf:li>Jane Doe</rdf:li>"
         "</rdf:Seq></dc:creator></rdf:Description></rdf:RDF></x:xmpmeta>"
         "<?xpacket end='w'?>";
}

inline std::string MetadataStream(TinyPdf& pdf, int number, const std::string& owner) {
  pdf.Stream(number, "/Type /Metadata /Subtype /XML", XmpPacketOf(owner));
  return std::to_string(number) + " 0 R";
}

// The objects of the first revision: object 16 is the unreferenced one,
// object 17 the information dictionary that the update replaces.
inline void AddEveryKindObjects(TinyPdf& pdf) {
  const std::string pieceInfo =
      "/PieceInfo << /Editor << /LastModified (D:20240102030405Z) /Private << /Author (Jane Doe) "
      ">> >> >>";
  pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R /Metadata " + MetadataStream(pdf, 3, "catalog") +
                    " " + pieceInfo +
                    " /Names << /EmbeddedFiles << /Names [(minutes.txt) 10 0 R] >> >>"
                    " /AcroForm << /Fields [12 0 R] >> >>");
  pdf.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
  pdf.Object(4,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << "
             "/Im1 6 0 R /Im2 7 0 R /Fm1 8 0 R >> /Font << /F1 18 0 R >> >> /Contents 5 0 R "
             "/Metadata " +
                 MetadataStream(pdf, 9, "page") + " " + pieceInfo +
                 " /Thumb 13 0 R /Annots [11 0 R 12 0 R] >>");
  pdf.Stream(5, "",
             "q 64 0 0 64 10 120 cm /Im1 Do Q q 64 0 0 64 100 120 cm /Im2 Do Q "
             "q 1 0 0 1 10 60 cm /Fm1 Do Q BT /F1 12 Tf 10 20 Td (Deep clean sample) Tj ET");
  const std::string image =
      "/Type /XObject /Subtype /Image /Width 32 /Height 32 /ColorSpace /DeviceGray "
      "/BitsPerComponent 8 ";
  pdf.Stream(6, image + "/Filter /DCTDecode /Metadata " + MetadataStream(pdf, 14, "image"),
             JpegWithEveryMetadata());
  pdf.Stream(7, image + "/Filter [/FlateDecode /DCTDecode]", Deflate(JpegWithEveryMetadata()));
  pdf.Stream(8,
             "/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Metadata " +
                 MetadataStream(pdf, 19, "form") + " " + pieceInfo,
             "0 0 1 rg 0 0 50 30 re f");
  pdf.Object(10, "<< /Type /Filespec /F (minutes.txt) /UF (minutes.txt) /EF << /F 15 0 R >> >>");
  pdf.Stream(15,
             "/Type /EmbeddedFile /Params << /Size " + std::to_string(kEveryKindAttachment.size()) +
                 " /CreationDate (D:20240101090000Z) /ModDate (D:20240101100000Z) >>",
             kEveryKindAttachment);
  pdf.Object(11,
             "<< /Type /Annot /Subtype /Text /Rect [150 20 170 40] /P 4 0 R /T (Jane Doe) "
             "/M (D:20240102030405Z) /CreationDate (D:20240101090000Z) /Contents (Check this) "
             "/AP << /N 20 0 R >> >>");
  pdf.Object(12,
             "<< /Type /Annot /Subtype /Widget /FT /Tx /T (customer_name) /V (ACME) "
             "/Rect [100 60 190 80] /P 4 0 R /M (D:20240102030405Z) /AP << /N 21 0 R >> >>");
  pdf.Stream(13, "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
             std::string("\x00\x40\x80\xFF", 4));
  pdf.Object(16, "<< /Author (Old Author) /Note (left behind by an editor) >>");
  pdf.Object(17, "<< /Author (Old Author) /Title (Draft) >>");
  pdf.Object(18, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "1 1 0 rg 0 0 20 20 re f");
  pdf.Stream(21, "/Type /XObject /Subtype /Form /BBox [0 0 90 20]", "0.8 g 0 0 90 20 re f");
}

// The whole file: the first revision, then an update that replaces the
// information dictionary.
inline std::string EveryKindPdf() {
  TinyPdf pdf("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
  AddEveryKindObjects(pdf);
  const std::string id =
      "/ID [<0123456789ABCDEF0123456789ABCDEF> <0123456789ABCDEF0123456789ABCDEF>]";
  int64_t firstTable = pdf.Table("/Root 1 0 R /Info 17 0 R " + id);
  pdf.data += "startxref\n" + std::to_string(firstTable) + "\n%%EOF\n";
  int64_t info = pdf.Object(17, "<< /Author (Jane Doe) /Title (Minutes) >>");
  int64_t update = pdf.Append("xref\n0 1\n" + TableEntry(0, 65535, 'f') + "17 1\n" +
                              TableEntry(info, 0, 'n') + "trailer\n<< /Size 22 /Root 1 0 R /Info " +
                              "17 0 R /Prev " + std::to_string(firstTable) + " " + id + " >>\n");
  return pdf.Finish(update);
}

}  // namespace ostrinel::test
