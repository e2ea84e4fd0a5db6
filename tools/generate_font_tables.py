#!/usr/bin/env python3
"""Generates the width and metric tables of the 14 standard PDF fonts.

Reads the Adobe Font Metrics (AFM) files of the standard fonts and writes
VovovODEStandardFontTables.h and VovovODEStandardFontTables.cpp:

  * the Latin character set: 229 glyphs, each with its code in StandardEncoding,
    MacRomanEncoding, WinAnsiEncoding and PDFDocEncoding and its width in each of
    the twelve Latin fonts;
  * the widths of Symbol and ZapfDingbats for codes 32 to 254 in their built-in
    encodings;
  * six metrics per font: Ascent, Descent, CapHeight, ItalicAngle, StemV and the
    font-descriptor Flags.

Before writing anything the character-set table below is checked against the
AFM files (StandardEncoding codes) and against Python's cp1252, mac_roman and
latin-1 codecs; any mismatch stops the generator.

Usage:
  python3 tools/generate_font_tables.py [--afm DIR] [--out DIR]
Defaults, relative to the repository root: --afm ../shared/data/afm,
--out engine/content.
Python 3 standard library only.
"""

import argparse
import os
import sys
import textwrap

# The fonts in the order of their standard index (0 to 13).
FONT_NAMES = [
    "Courier", "Courier-Bold", "Courier-BoldOblique", "Courier-Oblique",
    "Helvetica", "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Oblique",
    "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
    "Symbol", "ZapfDingbats",
]
LATIN_FONT_COUNT = 12
SERIF_FAMILIES = {"Courier", "Times"}  # AFM files do not record serifs.

SYMBOLIC_FIRST_CODE = 32
SYMBOLIC_LAST_CODE = 254

ENCODINGS = ["Standard", "MacRoman", "WinAnsi", "PDFDoc"]

# Glyphs of printable ASCII (0x20 to 0x7E) that sit at their ASCII code in all
# four encodings. "-" marks 0x27 and 0x60, whose glyphs (quotesingle, grave)
# StandardEncoding puts elsewhere; they are listed with the rest below.
ASCII_GLYPHS = (
    "space exclam quotedbl numbersign dollar percent ampersand - parenleft "
    "parenright asterisk plus comma hyphen period slash zero one two three four "
    "five six seven eight nine colon semicolon less equal greater question at "
    "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z bracketleft backslash "
    "bracketright asciicircum underscore - a b c d e f g h i j k l m n o p q r s "
    "t u v w x y z braceleft bar braceright asciitilde"
).split()

_ = None
# The rest of the Latin character set: glyph name, code in StandardEncoding,
# MacRomanEncoding, WinAnsiEncoding and PDFDocEncoding (None where the encoding
# lacks the glyph), and the glyph's Unicode value (used only for checking).
LATIN_GLYPHS = [
    ("AE", 0o341, 0o256, 0o306, 0o306, 0x00C6),
    ("Aacute", _, 0o347, 0o301, 0o301, 0x00C1),
    ("Acircumflex", _, 0o345, 0o302, 0o302, 0x00C2),
    ("Adieresis", _, 0o200, 0o304, 0o304, 0x00C4),
    ("Agrave", _, 0o313, 0o300, 0o300, 0x00C0),
    ("Aring", _, 0o201, 0o305, 0o305, 0x00C5),
    ("Atilde", _, 0o314, 0o303, 0o303, 0x00C3),
    ("Ccedilla", _, 0o202, 0o307, 0o307, 0x00C7),
    ("Eacute", _, 0o203, 0o311, 0o311, 0x00C9),
    ("Ecircumflex", _, 0o346, 0o312, 0o312, 0x00CA),
    ("Edieresis", _, 0o350, 0o313, 0o313, 0x00CB),
    ("Egrave", _, 0o351, 0o310, 0o310, 0x00C8),
    ("Eth", _, _, 0o320, 0o320, 0x00D0),
    ("Euro", _, _, 0o200, 0o240, 0x20AC),
    ("Iacute", _, 0o352, 0o315, 0o315, 0x00CD),
    ("Icircumflex", _, 0o353, 0o316, 0o316, 0x00CE),
    ("Idieresis", _, 0o354, 0o317, 0o317, 0x00CF),
    ("Igrave", _, 0o355, 0o314, 0o314, 0x00CC),
    ("Lslash", 0o350, _, _, 0o225, 0x0141),
    ("Ntilde", _, 0o204, 0o321, 0o321, 0x00D1),
    ("OE", 0o352, 0o316, 0o214, 0o226, 0x0152),
    ("Oacute", _, 0o356, 0o323, 0o323, 0x00D3),
    ("Ocircumflex", _, 0o357, 0o324, 0o324, 0x00D4),
    ("Odieresis", _, 0o205, 0o326, 0o326, 0x00D6),
    ("Ograve", _, 0o361, 0o322, 0o322, 0x00D2),
    ("Oslash", 0o351, 0o257, 0o330, 0o330, 0x00D8),
    ("Otilde", _, 0o315, 0o325, 0o325, 0x00D5),
    ("Scaron", _, _, 0o212, 0o227, 0x0160),
    ("Thorn", _, _, 0o336, 0o336, 0x00DE),
    ("Uacute", _, 0o362, 0o332, 0o332, 0x00DA),
    ("Ucircumflex", _, 0o363, 0o333, 0o333, 0x00DB),
    ("Udieresis", _, 0o206, 0o334, 0o334, 0x00DC),
    ("Ugrave", _, 0o364, 0o331, 0o331, 0x00D9),
    ("Yacute", _, _, 0o335, 0o335, 0x00DD),
    ("Ydieresis", _, 0o331, 0o237, 0o230, 0x0178),
    ("Zcaron", _, _, 0o216, 0o231, 0x017D),
    ("aacute", _, 0o207, 0o341, 0o341, 0x00E1),
    ("acircumflex", _, 0o211, 0o342, 0o342, 0x00E2),
    ("acute", 0o302, 0o253, 0o264, 0o264, 0x00B4),
    ("adieresis", _, 0o212, 0o344, 0o344, 0x00E4),
    ("ae", 0o361, 0o276, 0o346, 0o346, 0x00E6),
    ("agrave", _, 0o210, 0o340, 0o340, 0x00E0),
    ("aring", _, 0o214, 0o345, 0o345, 0x00E5),
    ("atilde", _, 0o213, 0o343, 0o343, 0x00E3),
    ("breve", 0o306, 0o371, _, 0o030, 0x02D8),
    ("brokenbar", _, _, 0o246, 0o246, 0x00A6),
    ("bullet", 0o267, 0o245, 0o225, 0o200, 0x2022),
    ("caron", 0o317, 0o377, _, 0o031, 0x02C7),
    ("ccedilla", _, 0o215, 0o347, 0o347, 0x00E7),
    ("cedilla", 0o313, 0o374, 0o270, 0o270, 0x00B8),
    ("cent", 0o242, 0o242, 0o242, 0o242, 0x00A2),
    ("circumflex", 0o303, 0o366, 0o210, 0o032, 0x02C6),
    ("copyright", _, 0o251, 0o251, 0o251, 0x00A9),
    ("currency", 0o250, 0o333, 0o244, 0o244, 0x00A4),
    ("dagger", 0o262, 0o240, 0o206, 0o201, 0x2020),
    ("daggerdbl", 0o263, 0o340, 0o207, 0o202, 0x2021),
    ("degree", _, 0o241, 0o260, 0o260, 0x00B0),
    ("dieresis", 0o310, 0o254, 0o250, 0o250, 0x00A8),
    ("divide", _, 0o326, 0o367, 0o367, 0x00F7),
    ("dotaccent", 0o307, 0o372, _, 0o033, 0x02D9),
    ("dotlessi", 0o365, 0o365, _, 0o232, 0x0131),
    ("eacute", _, 0o216, 0o351, 0o351, 0x00E9),
    ("ecircumflex", _, 0o220, 0o352, 0o352, 0x00EA),
    ("edieresis", _, 0o221, 0o353, 0o353, 0x00EB),
    ("egrave", _, 0o217, 0o350, 0o350, 0x00E8),
    ("ellipsis", 0o274, 0o311, 0o205, 0o203, 0x2026),
    ("emdash", 0o320, 0o321, 0o227, 0o204, 0x2014),
    ("endash", 0o261, 0o320, 0o226, 0o205, 0x2013),
    ("eth", _, _, 0o360, 0o360, 0x00F0),
    ("exclamdown", 0o241, 0o301, 0o241, 0o241, 0x00A1),
    ("fi", 0o256, 0o336, _, 0o223, 0xFB01),
    ("fl", 0o257, 0o337, _, 0o224, 0xFB02),
    ("florin", 0o246, 0o304, 0o203, 0o206, 0x0192),
    ("fraction", 0o244, 0o332, _, 0o207, 0x2044),
    ("germandbls", 0o373, 0o247, 0o337, 0o337, 0x00DF),
    ("grave", 0o301, 0o140, 0o140, 0o140, 0x0060),
    ("guillemotleft", 0o253, 0o307, 0o253, 0o253, 0x00AB),
    ("guillemotright", 0o273, 0o310, 0o273, 0o273, 0x00BB),
    ("guilsinglleft", 0o254, 0o334, 0o213, 0o210, 0x2039),
    ("guilsinglright", 0o255, 0o335, 0o233, 0o211, 0x203A),
    ("hungarumlaut", 0o315, 0o375, _, 0o034, 0x02DD),
    ("iacute", _, 0o222, 0o355, 0o355, 0x00ED),
    ("icircumflex", _, 0o224, 0o356, 0o356, 0x00EE),
    ("idieresis", _, 0o225, 0o357, 0o357, 0x00EF),
    ("igrave", _, 0o223, 0o354, 0o354, 0x00EC),
    ("logicalnot", _, 0o302, 0o254, 0o254, 0x00AC),
    ("lslash", 0o370, _, _, 0o233, 0x0142),
    ("macron", 0o305, 0o370, 0o257, 0o257, 0x00AF),
    ("minus", _, _, _, 0o212, 0x2212),
    ("mu", _, 0o265, 0o265, 0o265, 0x00B5),
    ("multiply", _, _, 0o327, 0o327, 0x00D7),
    ("ntilde", _, 0o226, 0o361, 0o361, 0x00F1),
    ("oacute", _, 0o227, 0o363, 0o363, 0x00F3),
    ("ocircumflex", _, 0o231, 0o364, 0o364, 0x00F4),
    ("odieresis", _, 0o232, 0o366, 0o366, 0x00F6),
    ("oe", 0o372, 0o317, 0o234, 0o234, 0x0153),
    ("ogonek", 0o316, 0o376, _, 0o035, 0x02DB),
    ("ograve", _, 0o230, 0o362, 0o362, 0x00F2),
    ("onehalf", _, _, 0o275, 0o275, 0x00BD),
    ("onequarter", _, _, 0o274, 0o274, 0x00BC),
    ("onesuperior", _, _, 0o271, 0o271, 0x00B9),
    ("ordfeminine", 0o343, 0o273, 0o252, 0o252, 0x00AA),
    ("ordmasculine", 0o353, 0o274, 0o272, 0o272, 0x00BA),
    ("oslash", 0o371, 0o277, 0o370, 0o370, 0x00F8),
    ("otilde", _, 0o233, 0o365, 0o365, 0x00F5),
    ("paragraph", 0o266, 0o246, 0o266, 0o266, 0x00B6),
    ("periodcentered", 0o264, 0o341, 0o267, 0o267, 0x00B7),
    ("perthousand", 0o275, 0o344, 0o211, 0o213, 0x2030),
    ("plusminus", _, 0o261, 0o261, 0o261, 0x00B1),
    ("questiondown", 0o277, 0o300, 0o277, 0o277, 0x00BF),
    ("quotedblbase", 0o271, 0o343, 0o204, 0o214, 0x201E),
    ("quotedblleft", 0o252, 0o322, 0o223, 0o215, 0x201C),
    ("quotedblright", 0o272, 0o323, 0o224, 0o216, 0x201D),
    ("quoteleft", 0o140, 0o324, 0o221, 0o217, 0x2018),
    ("quoteright", 0o047, 0o325, 0o222, 0o220, 0x2019),
    ("quotesinglbase", 0o270, 0o342, 0o202, 0o221, 0x201A),
    ("quotesingle", 0o251, 0o047, 0o047, 0o047, 0x0027),
    ("registered", _, 0o250, 0o256, 0o256, 0x00AE),
    ("ring", 0o312, 0o373, _, 0o036, 0x02DA),
    ("scaron", _, _, 0o232, 0o235, 0x0161),
    ("section", 0o247, 0o244, 0o247, 0o247, 0x00A7),
    ("sterling", 0o243, 0o243, 0o243, 0o243, 0x00A3),
    ("thorn", _, _, 0o376, 0o376, 0x00FE),
    ("threequarters", _, _, 0o276, 0o276, 0x00BE),
    ("threesuperior", _, _, 0o263, 0o263, 0x00B3),
    ("tilde", 0o304, 0o367, 0o230, 0o037, 0x02DC),
    ("trademark", _, 0o252, 0o231, 0o222, 0x2122),
    ("twosuperior", _, _, 0o262, 0o262, 0x00B2),
    ("uacute", _, 0o234, 0o372, 0o372, 0x00FA),
    ("ucircumflex", _, 0o236, 0o373, 0o373, 0x00FB),
    ("udieresis", _, 0o237, 0o374, 0o374, 0x00FC),
    ("ugrave", _, 0o235, 0o371, 0o371, 0x00F9),
    ("yacute", _, _, 0o375, 0o375, 0x00FD),
    ("ydieresis", _, 0o330, 0o377, 0o377, 0x00FF),
    ("yen", 0o245, 0o264, 0o245, 0o245, 0x00A5),
    ("zcaron", _, _, 0o236, 0o236, 0x017E),
]
LATIN_GLYPH_COUNT = 229

# MacRoman's code 0o333 was the currency sign until Mac OS 8.5 made it the Euro
# sign; the Latin character set keeps the currency sign there.
MAC_CURRENCY_CODE = 0o333
# MacRoman codes outside the Latin character set: mathematical symbols and the
# Apple logo.
MAC_NON_LATIN_CODES = {0o255, 0o260, 0o262, 0o263, 0o266, 0o267, 0o270, 0o271,
                       0o272, 0o275, 0o303, 0o305, 0o306, 0o327, 0o360}
# Codes that only alias a glyph listed elsewhere: the no-break spaces (measured
# as the space) and the soft hyphen.
ALIAS_CODES = {"MacRoman": {0o312}, "WinAnsi": {0o240, 0o255}, "PDFDoc": {0o255}}


def all_latin_glyphs():
    """The full table: (name, [std, mac, win, pdf], unicode), sorted by name."""
    rows = []
    for code, name in enumerate(ASCII_GLYPHS, start=0x20):
        if name != "-":
            rows.append((name, [code] * 4, code))
    for name, std, mac, win, pdf, uni in LATIN_GLYPHS:
        rows.append((name, [std, mac, win, pdf], uni))
    return sorted(rows)


def parse_afm(path):
    """Header keys and the character metrics (name -> (code, width)) of one file."""
    header, glyphs, notices = {}, {}, []
    in_metrics = False
    with open(path, encoding="latin-1") as afm:
        for line in afm:
            line = line.strip()
            key, _sep, value = line.partition(" ")
            if key == "StartCharMetrics":
                in_metrics = True
            elif key == "EndCharMetrics":
                in_metrics = False
            elif in_metrics and key == "C":
                fields = dict(part.strip().split(" ", 1)
                              for part in line.split(";") if part.strip())
                glyphs[fields["N"]] = (int(fields["C"]), int(fields["WX"]))
            elif key == "Notice":
                notices.append(value)
            elif not in_metrics:
                header[key] = value
    return header, glyphs, notices


def font_metrics(header):
    """Ascent, Descent, CapHeight, ItalicAngle, StemV and Flags of one font.

    Symbol and ZapfDingbats give no Ascender, Descender or CapHeight; the top
    and bottom of their FontBBox stand in.
    """
    _llx, lly, _urx, ury = (int(v) for v in header["FontBBox"].split())
    italic_angle = float(header["ItalicAngle"])
    symbolic = header.get("EncodingScheme") == "FontSpecific"
    flags = 4 if symbolic else 32
    if header.get("IsFixedPitch") == "true":
        flags |= 1
    if header.get("FamilyName") in SERIF_FAMILIES:
        flags |= 2
    if italic_angle != 0:
        flags |= 64
    return (int(header.get("Ascender", ury)), int(header.get("Descender", lly)),
            int(header.get("CapHeight", ury)), italic_angle,
            int(header["StdVW"]), flags)


def check(condition, message):
    if not condition:
        sys.exit("generate_font_tables: " + message)


def check_latin_table(rows, afms):
    check(len(rows) == LATIN_GLYPH_COUNT,
          f"{len(rows)} Latin glyphs, expected {LATIN_GLYPH_COUNT}")
    names = [name for name, _codes, _uni in rows]
    check(len(set(names)) == len(names), "duplicate glyph name")
    for index, encoding in enumerate(ENCODINGS):
        codes = [c[index] for _n, c, _u in rows if c[index] is not None]
        check(len(set(codes)) == len(codes), f"duplicate code in {encoding}")
    check_standard_codes(rows, afms)
    check_codec(rows, "MacRoman", 1, "mac_roman", MAC_NON_LATIN_CODES)
    check_codec(rows, "WinAnsi", 2, "cp1252", set())
    check_pdfdoc_codes(rows)
    for font in FONT_NAMES[:LATIN_FONT_COUNT]:
        missing = [n for n in names if n not in afms[font][1]]
        check(not missing, f"{font} lacks {missing}")


def check_standard_codes(rows, afms):
    """StandardEncoding is the AFM's own encoding of the Latin fonts."""
    for font in FONT_NAMES[:LATIN_FONT_COUNT]:
        afm_codes = {n: c for n, (c, _w) in afms[font][1].items() if c >= 0}
        table_codes = {n: c[0] for n, c, _u in rows if c[0] is not None}
        check(afm_codes == table_codes, f"StandardEncoding differs from {font}")


def check_codec(rows, encoding, index, codec, non_latin):
    by_code = {c[index]: (n, u) for n, c, u in rows if c[index] is not None}
    for code in range(0x20, 0x100):
        try:
            char = bytes([code]).decode(codec)
        except UnicodeDecodeError:
            char = None
        if code in by_code:
            name, uni = by_code[code]
            expected = 0x00A4 if (codec, code) == ("mac_roman", MAC_CURRENCY_CODE) \
                else ord(char) if char else None
            check(uni == expected, f"{encoding} {code:o} is not {name}")
        else:
            unlisted = char is None or code == 0x7F or code in non_latin \
                or code in ALIAS_CODES[encoding]
            check(unlisted, f"{encoding} {code:o} ({char!r}) has no glyph")


def check_pdfdoc_codes(rows):
    """PDFDocEncoding agrees with Latin-1 from 0o241 up, with ASCII below 0o200."""
    for name, codes, uni in rows:
        code = codes[3]
        check(code is not None, f"{name} missing from PDFDoc")
        if code >= 0o241 or 0x20 <= code < 0x7F:
            check(code == uni, f"PDFDoc {code:o} is not {name}")
        else:
            check(0o30 <= code <= 0o37 or 0o200 <= code <= 0o240,
                  f"PDFDoc {code:o} ({name}) outside its extra ranges")


HEADER_NOTE = """\
// Generated by tools/generate_font_tables.py from the Adobe Font Metrics files of
// the 14 standard fonts; do not edit. Regenerate with
//   python3 tools/generate_font_tables.py [--afm <folder of the AFM files>]
//
// The metrics come from these files, which Adobe allows to be used, copied and
// distributed for any purpose without charge provided its notices are kept:
"""


def notice_lines(afms):
    """Each distinct Notice of the AFM files, after the fonts that carry it."""
    fonts_by_notice = {}
    for font in FONT_NAMES:
        for notice in afms[font][2]:
            fonts_by_notice.setdefault(" ".join(notice.split()), []).append(font)
    lines = []
    for notice, fonts in fonts_by_notice.items():
        text = ", ".join(fonts) + ": " + notice
        lines += textwrap.wrap(text, width=96, initial_indent="//   ",
                               subsequent_indent="//     ")
    return "\n".join(lines) + "\n"


def render_header(afms):
    return HEADER_NOTE + notice_lines(afms) + f"""
#pragma once

#include <cstdint>

namespace ostrinel::standard_fonts {{

inline constexpr int kStandardFontCount = {len(FONT_NAMES)};
// Fonts 0 to kLatinFontCount - 1 are the Latin fonts; the rest are symbolic.
inline constexpr int kLatinFontCount = {LATIN_FONT_COUNT};
inline constexpr int kLatinGlyphCount = {LATIN_GLYPH_COUNT};
inline constexpr int kSymbolicFirstCode = {SYMBOLIC_FIRST_CODE};
inline constexpr int kSymbolicLastCode = {SYMBOLIC_LAST_CODE};
inline constexpr int kSymbolicWidthCount = kSymbolicLastCode - kSymbolicFirstCode + 1;

// The encodings of the Latin character set, indexing TPDFLatinGlyph::Codes.
enum TPDFLatinEncoding {{ leStandard, leMacRoman, leWinAnsi, lePDFDoc }};
inline constexpr int kLatinEncodingCount = 4;

// One glyph of the Latin character set. Codes[e] is its code in encoding e, 0 when
// that encoding lacks it (no glyph has code 0). Widths[f] is its advance width in
// thousandths of the text size in Latin font f (standard font index 0 to 11).
struct TPDFLatinGlyph {{
  const char* Name;
  std::uint8_t Codes[kLatinEncodingCount];
  std::uint16_t Widths[kLatinFontCount];
}};

// Font-wide metrics, in thousandths of the text size (ItalicAngle in degrees
// counter-clockwise from the vertical; Flags as a font descriptor's /Flags).
struct TPDFStandardFontMetrics {{
  int Ascent;
  int Descent;
  int CapHeight;
  double ItalicAngle;
  int StemV;
  int Flags;
}};

// Base font names and metrics by standard font index (0 to 13).
extern const char* const kStandardFontNames[kStandardFontCount];
extern const TPDFStandardFontMetrics kStandardFontMetrics[kStandardFontCount];
// The Latin character set, sorted by glyph name.
extern const TPDFLatinGlyph kLatinGlyphs[kLatinGlyphCount];
// Widths of codes kSymbolicFirstCode to kSymbolicLastCode in the fonts' built-in
// encodings; 0 where the font has no glyph for the code.
extern const std::uint16_t kSymbolWidths[kSymbolicWidthCount];
extern const std::uint16_t kZapfDingbatsWidths[kSymbolicWidthCount];

}}  // namespace ostrinel::standard_fonts
"""


def render_latin_rows(rows, afms):
    lines = []
    for name, codes, _uni in rows:
        code_text = ", ".join(str(c or 0) for c in codes)
        widths = ", ".join(str(afms[f][1][name][1]) for f in FONT_NAMES[:LATIN_FONT_COUNT])
        lines.append(f'    {{"{name}", {{{code_text}}}, {{{widths}}}}},')
    return "\n".join(lines)


def render_symbolic_widths(glyphs):
    by_code = {code: width for code, width in glyphs.values() if code >= 0}
    widths = [by_code.get(code, 0)
              for code in range(SYMBOLIC_FIRST_CODE, SYMBOLIC_LAST_CODE + 1)]
    lines = []
    for start in range(0, len(widths), 12):
        chunk = ", ".join(str(w) for w in widths[start:start + 12])
        lines.append(f"    {chunk},  // {SYMBOLIC_FIRST_CODE + start}")
    return "\n".join(lines)


def render_source(rows, afms):
    names = "\n".join(f'    "{name}",' for name in FONT_NAMES)
    metrics = "\n".join(
        "    {{{}, {}, {}, {!r}, {}, {}}},  // {}".format(
            *font_metrics(afms[font][0]), font)
        for font in FONT_NAMES)
    return HEADER_NOTE + notice_lines(afms) + f"""
#include "content/VovovODEStandardFontTables.h"

namespace ostrinel::standard_fonts {{

// clang-format off
const char* const kStandardFontNames[kStandardFontCount] = {{
{names}
}};

// Ascent, Descent, CapHeight, ItalicAngle, StemV, Flags.
const TPDFStandardFontMetrics kStandardFontMetrics[kStandardFontCount] = {{
{metrics}
}};

// Name, codes in Standard, MacRoman, WinAnsi and PDFDoc encoding, widths in the
// twelve Latin fonts by standard font index.
const TPDFLatinGlyph kLatinGlyphs[kLatinGlyphCount] = {{
{render_latin_rows(rows, afms)}
}};

const std::uint16_t kSymbolWidths[kSymbolicWidthCount] = {{
{render_symbolic_widths(afms["Symbol"][1])}
}};

const std::uint16_t kZapfDingbatsWidths[kSymbolicWidthCount] = {{
{render_symbolic_widths(afms["ZapfDingbats"][1])}
}};
// clang-format on

}}  // namespace ostrinel::standard_fonts
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--afm", default=os.path.join(root, "..", "shared", "data", "afm"),
                        help="folder of the AFM files (default: ../shared/data/afm)")
    parser.add_argument("--out", default=os.path.join(root, "engine", "content"),
                        help="folder for the generated files (default: engine/content)")
    args = parser.parse_args()
    afms = {font: parse_afm(os.path.join(args.afm, font + ".afm")) for font in FONT_NAMES}
    for font in FONT_NAMES:
        check(afms[font][0].get("FontName") == font, f"{font}.afm names another font")
    rows = all_latin_glyphs()
    check_latin_table(rows, afms)
    outputs = {"VovovODEStandardFontTables.h": render_header(afms),
               "VovovODEStandardFontTables.cpp": render_source(rows, afms)}
    for file_name, text in outputs.items():
        with open(os.path.join(args.out, file_name), "w", encoding="ascii",
                  newline="\n") as out:
            out.write(text)


if __name__ == "__main__":
    main()
