#pragma once

// The reference tools' verdict on a file the program wrote from a source: qpdf
// checks it no worse than the source, and it has the source's pages, text and
// encryption. End-to-end tests of remove and repair judge every written file
// with it, so "the same document" means one thing in all of them.

#include <optional>
#include <string>

namespace ostrinel::testing {

// The passwords both files are opened with.
struct Passwords {
  std::string user;   // "" opens a file whose user password is empty, and a plain file
  std::string owner;  // empty when the test knows no owner password
};

struct JudgeOptions {
  Passwords passwords;
  // False for files on which qpdf's own check takes half a minute.
  bool check = true;
  // Some damaged sources that the engine repairs no judge can read; then
  // there are no pages or text to compare the written file with. Otherwise a
  // source no judge reads is itself a fault.
  bool sourceMayBeUnreadable = false;
};

// What the judges find wrong with written against source, one fault a line;
// empty when nothing is. Compared:
// - qpdf --check of written is no worse than of source (clean, warnings,
//   errors, unreadable);
// - the page count (pdfinfo, qpdf when poppler cannot read a file);
// - pdftotext's text, opened with the user password and, when one is given,
//   with the owner password;
// - EncryptionFacts.
std::string JudgeWrittenFile(const std::string& source, const std::string& written,
                             const JudgeOptions& options = {});

// What "the same encryption" means, as qpdf reads the file with password:
// whether it is encrypted, R, V, the key length, the method of streams,
// strings and embedded files, P and the permissions it grants, which
// password matched, and whether the metadata is encrypted. Empty when qpdf
// cannot open the file.
std::string EncryptionFacts(const std::string& path, const std::string& password);

// The decoded data of the catalog's /Metadata stream as qpdf reads the file
// with password; nothing when the catalog has no /Metadata.
std::optional<std::string> CatalogPacket(const std::string& path, const std::string& password);

// What a remove may leave of the catalog's packet: none, an empty stream, or
// a packet that holds nothing but the PDF/A, PDF/UA or PDF/X conformance
// claims and, for PDF/A, the XMP equivalents of the information entries.
bool EmptyOrClaimsOnly(const std::optional<std::string>& packet);

}  // namespace ostrinel::testing
