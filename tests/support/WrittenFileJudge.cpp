/*
 * Runs the reference tools on a source and on the file written from it, and turns the differences
 * in their output into lines of text. JudgeWrittenFile drives the comparison: qpdf's check first,
 * then pages and text, then encryption, each step appending to one string of faults without
 * stopping the next. Lookups of PDF objects start at the trailer and follow references found in
 * qpdf's printed dictionaries, a path that the encryption facts and CatalogPacket share.
 * EmptyOrClaimsOnly starts no tool and searches only the text of a packet. No state is kept
 * between calls.
 */
#include "support/WrittenFileJudge.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/RunTool.h"

namespace ostrinel::testing {

namespace {

// qpdf's verdicts from best to worst; a written file may be no worse than its source.
enum QpdfVerdict { kClean, kWarnings, kErrors, kUnreadable };

// Indexed by QpdfVerdict, so the names must stay in the enumerators' order.
const char* const kVerdictNames[] = {"clean", "warnings", "errors", "unreadable"};

QpdfVerdict CheckVerdict(const std::string& path, const std::string& password) {
  switch (RunTool({"qpdf", "--password=" + password, "--check", path}).exit_code) {
    case kQpdfOk:
      return kClean;
    case kQpdfWarnings:
      return kWarnings;
    case kQpdfErrors:
      return kErrors;
    default:
      // Any other exit code lands here, including the -1 or 127 RunTool gives when the tool did
      // not run.
      return kUnreadable;
  }
}

// The page count pdfinfo gives with the user password; qpdf's when poppler
// cannot read the file; empty when neither can.
std::string Pages(const std::string& path, const std::string& password) {
  const std::string info = RunTool({"pdfinfo", "-upw", password, path}).out;
  const size_t label = info.find("\nPages:");
  if (label == std::string::npos) {
    const ToolResult pages = RunTool({"qpdf", "--password=" + password, "--show-npages", path});
    return QpdfRead(pages.exit_code) ? pages.out.substr(0, pages.out.find('\n')) : "";
  }
  // The label with its leading newline is 7 characters long, so the search starts right after the
  // colon: "\nPages:   3\n" gives "3".
  const size_t start = info.find_first_not_of(' ', label + 7);
  return start == std::string::npos ? "" : info.substr(start, info.find('\n', start) - start);
}

// pdftotext's text of the file opened with password as the given kind
// ("-upw" or "-opw").
std::string Text(const std::string& path, const char* kind, const std::string& password) {
  return RunTool({"pdftotext", "-q", kind, password, path, "-"}).out;
}

// The object number of the reference that key holds in the dictionary text
// qpdf shows ("/Key 12 0 R"); empty when it holds none.
std::string ReferenceOf(const std::string& dictionary, const std::string& key) {
  // The blank after the key keeps a longer name that begins with the same letters from matching.
  const size_t at = dictionary.find("/" + key + " ");
  if (at == std::string::npos) return "";
  const size_t start = at + key.size() + 2;
  const size_t space = dictionary.find(' ', start);
  if (space == std::string::npos || space == start) return "";
  const std::string number = dictionary.substr(start, space - start);
  // A value written in place, such as "<<", is not a number and so gives no reference.
  if (number.find_first_not_of("0123456789") != std::string::npos) return "";
  const size_t reference = dictionary.find(" R", space + 1);
  const size_t generation = dictionary.find_first_not_of("0123456789", space + 1);
  // The first character after the generation's digits must begin " R". In "/Root 12 0 R" both
  // searches stop at the blank after 0, giving "12"; in "/Size 12 /Root 1 0 R" the digits end at
  // once at "/Root" while " R" comes later, so Size gives "".
  return reference != std::string::npos && reference == generation ? number : "";
}

std::string ShowObject(const std::string& path, const std::string& password,
                       const std::string& object) {
  return RunTool({"qpdf", "--password=" + password, "--show-object=" + object, path}).out;
}

// Whether the encryption dictionary says the metadata stays in the clear
// (its /EncryptMetadata false); qpdf's JSON does not tell.
bool CleartextMetadata(const std::string& path, const std::string& password) {
  std::string dictionary = ShowObject(path, password, "trailer");
  const std::string encrypt = ReferenceOf(dictionary, "Encrypt");
  // An encryption dictionary written directly in the trailer has no reference; the trailer's own
  // text is then searched.
  if (!encrypt.empty()) dictionary = ShowObject(path, password, encrypt);
  return dictionary.find("/EncryptMetadata false") != std::string::npos;
}

void Compare(const std::string& what, const std::string& source, const std::string& written,
             std::string& faults) {
  // The whole strings are compared; the cut at 800 bytes only keeps the message short.
  if (written != source) {
    faults += what + " differs: " + source.substr(0, 800) + " / " + written.substr(0, 800) + "\n";
  }
}

// Pages and text, with each password given; faults when the source is
// unreadable and may not be.
void JudgeContent(const std::string& source, const std::string& written,
                  const JudgeOptions& options, std::string& faults) {
  const std::string sourcePages = Pages(source, options.passwords.user);
  if (sourcePages.empty()) {
    if (!options.sourceMayBeUnreadable) faults += "no judge reads the source's pages\n";
    // Without a page count from the source there is nothing to hold the written file to, so the
    // text is not compared either.
    return;
  }
  Compare("page count", sourcePages, Pages(written, options.passwords.user), faults);
  std::vector<std::pair<const char*, std::string>> openings = {{"-upw", options.passwords.user}};
  if (!options.passwords.owner.empty()) openings.emplace_back("-opw", options.passwords.owner);
  for (const auto& [kind, password] : openings) {
    if (Text(written, kind, password) != Text(source, kind, password)) {
      faults += std::string("text opened with ") + kind + " differs\n";
    }
  }
}

}  // namespace

std::string EncryptionFacts(const std::string& path, const std::string& password) {
  const ToolResult shown =
      RunTool({"qpdf", "--password=" + password, "--json=2", "--json-key=encrypt", path});
  const size_t encrypt = shown.out.find("\"encrypt\":");
  if (!QpdfRead(shown.exit_code) || encrypt == std::string::npos) return "";
  // One line, so that a difference shows in a test's message.
  std::string facts;
  for (char c : shown.out.substr(encrypt)) {
    // Newlines go and a run of blanks shrinks to one. The single blank after a colon must survive,
    // since the search for "encrypted": false below relies on it.
    if (c != '\n' && (c != ' ' || (!facts.empty() && facts.back() != ' '))) facts += c;
  }
  if (facts.find("\"encrypted\": false") != std::string::npos) return facts;
  return facts + " cleartext metadata: " + (CleartextMetadata(path, password) ? "yes" : "no");
}

std::string JudgeWrittenFile(const std::string& source, const std::string& written,
                             const JudgeOptions& options) {
  std::string faults;
  if (options.check) {
    const QpdfVerdict before = CheckVerdict(source, options.passwords.user);
    const QpdfVerdict after = CheckVerdict(written, options.passwords.user);
    // The enumerators rise from best to worst: a source with warnings (1) and a written file with
    // errors (2) is a fault, the reverse is not.
    if (after > before) {
      faults += std::string("qpdf --check: ") + kVerdictNames[after] + ", the source " +
                kVerdictNames[before] + "\n";
    }
  }
  JudgeContent(source, written, options, faults);
  std::vector<std::string> passwords = {options.passwords.user};
  if (!options.passwords.owner.empty()) passwords.push_back(options.passwords.owner);
  for (const std::string& password : passwords) {
    const std::string before = EncryptionFacts(source, password);
    // A source qpdf cannot open has no facts, and a written file that does open would otherwise
    // always differ from that empty string.
    if (before.empty() && options.sourceMayBeUnreadable) continue;
    Compare("encryption", before, EncryptionFacts(written, password), faults);
  }
  return faults;
}

std::optional<std::string> CatalogPacket(const std::string& path, const std::string& password) {
  const std::string root = ReferenceOf(ShowObject(path, password, "trailer"), "Root");
  const std::string metadata =
      root.empty() ? "" : ReferenceOf(ShowObject(path, password, root), "Metadata");
  // An absent reference at either step ends here, while a stream that decodes to nothing gives an
  // empty string instead.
  if (metadata.empty()) return std::nullopt;
  return RunTool({"qpdf", "--password=" + password, "--show-object=" + metadata,
                  "--filtered-stream-data", path})
      .out;
}

bool EmptyOrClaimsOnly(const std::optional<std::string>& packet) {
  if (!packet || packet->empty()) return true;
  const bool pdfa = packet->find("pdfaid:") != std::string::npos;
  const bool claims = pdfa || packet->find("pdfuaid:") != std::string::npos ||
                      packet->find("pdfxid:") != std::string::npos;
  std::string rest = *packet;
  // A PDF/A packet repeats the information entries the file keeps.
  const char* const kAgreement[] = {"dc:title",        "dc:creator",      "dc:description",
                                    "pdf:Keywords",    "pdf:Producer",    "xmp:CreatorTool",
                                    "xmp:CreateDate",  "xmp:ModifyDate",  "xmp:MetadataDate"};
  for (const char* property : kAgreement) {
    // Only the property names are erased, and only when a PDF/A claim is present; without one, a
    // dc:title stays and fails the prefix search below. The search resumes at the same position
    // because the erased text has closed up.
    for (std::size_t at = rest.find(property); pdfa && at != std::string::npos;
         at = rest.find(property, at)) {
      rest.erase(at, std::string_view(property).size());
    }
  }
  // Whatever still carries one of these prefixes is more than a claim: dc:subject, for one, is not
  // in the list above and makes the answer false.
  for (const char* property : {"dc:", "pdf:", "xmp:", "xap:", "xmpMM:", "photoshop:"}) {
    if (rest.find(property) != std::string::npos) return false;
  }
  // A packet with none of these properties but no conformance claim either is still refused.
  return claims;
}

}  // namespace ostrinel::testing
