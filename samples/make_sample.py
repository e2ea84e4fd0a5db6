#!/usr/bin/env python3
"""Writes sample.pdf: a one-page PDF whose XMP packet fills every row of the
Ostrinel summary. The output is byte-for-byte reproducible.

Usage: samples/make_sample.py [OUTPUT]   (default: sample.pdf beside this script)
"""
import hashlib
import pathlib
import sys

XMP = """<?xpacket begin="\ufeff" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about=""
\txmlns:pdf="http://ns.adobe.com/pdf/1.3/"
\txmlns:xmp="http://ns.adobe.com/xap/1.0/"
\txmlns:pdfx="http://ns.adobe.com/pdfx/1.3/"
\tpdf:Producer="Ostrinel sample maker 1.0"
\tpdf:Keywords="metadata, XMP, sample"
\tpdf:CreationDate="2024-03-01T09:30:00Z"
\tpdf:ModDate="2024-03-02T17:45:10+01:00"
\tpdf:Copyright="\u00a9 2024 The Ostrinel authors"
\txmp:ModifyDate="2024-03-02T17:45:10+01:00"
\txmp:CreatorTool="make_sample.py"
\txmp:CreateDate="2024-03-01T09:30:00Z"
\txmp:MetadataDate="2024-03-02T17:45:10+01:00"
\tpdfx:Copyright="Free to copy">
  </rdf:Description>
  <rdf:Description rdf:about=""
\txmlns:dc="http://purl.org/dc/elements/1.1/">
   <dc:description>
    <rdf:Alt>
     <rdf:li xml:lang="x-default">A page that carries every summary property</rdf:li>
     <rdf:li xml:lang="de">Eine Seite mit allen Eigenschaften der \u00dcbersicht</rdf:li>
    </rdf:Alt>
   </dc:description>
   <dc:title>
    <rdf:Alt>
     <rdf:li xml:lang="x-default">Ostrinel sample</rdf:li>
    </rdf:Alt>
   </dc:title>
   <dc:creator>
    <rdf:Seq>
     <rdf:li>Ada Example</rdf:li>
     <rdf:li>Bo Example</rdf:li>
    </rdf:Seq>
   </dc:creator>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
""" + (" " * 99 + "\n") * 20 + '<?xpacket end="w"?>'

CONTENT = b"BT /F1 18 Tf 30 50 Td (Ostrinel sample) Tj ET\n"


def pdf_string(text):
    """A PDF text string in UTF-16BE with a byte-order mark, as hex."""
    return b"<FEFF" + text.encode("utf-16-be").hex().upper().encode() + b">"


def stream(dictionary, data):
    return b"<< %s /Length %d >>\nstream\n%s\nendstream" % (dictionary, len(data), data)


def build():
    xmp = XMP.encode("utf-8")
    info = b" ".join([
        b"<< /Title", pdf_string("Ostrinel sample"),
        b"/Author", pdf_string("Ada Example"),
        b"/Subject", pdf_string("A page that carries every summary property"),
        b"/Keywords", pdf_string("metadata, XMP, sample"),
        b"/Creator", pdf_string("make_sample.py"),
        b"/Producer", pdf_string("Ostrinel sample maker 1.0"),
        b"/CreationDate (D:20240301093000Z)",
        b"/ModDate (D:20240302174510+01'00') >>",
    ])
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 240 100] /Contents 5 0 R"
        b" /Resources << /Font << /F1 6 0 R >> >> >>",
        stream(b"/Type /Metadata /Subtype /XML", xmp),
        stream(b"", CONTENT),
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        info,
    ]
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    file_id = hashlib.md5(bytes(out)).hexdigest().upper().encode()
    out += b"trailer\n<< /Size %d /Root 1 0 R /Info 7 0 R /ID [<%s> <%s>] >>\n" % (
        len(objects) + 1, file_id, file_id)
    out += b"startxref\n%d\n%%%%EOF\n" % xref
    return bytes(out)


def main():
    default = pathlib.Path(__file__).resolve().parent / "sample.pdf"
    target = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    target.write_bytes(build())


if __name__ == "__main__":
    main()
