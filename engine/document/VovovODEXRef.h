// Reads the cross-reference data of a PDF file held whole in memory: classic
// "xref" tables with their trailers, and cross-reference streams. It starts
// at the section that "startxref" names and follows /XRefStm and /Prev links.
// The reader knows nothing of the document; it reports what it reads through
// three handlers, in an order that decides precedence: a section's own
// entries first, then those of its /XRefStm stream, then its /Prev chain.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ostrinel {

class TPDFDictionary;

class TPDFXRefReader {
 public:
  // One entry: type 'n' (first = byte offset, second = generation), 'f'
  // (free: the entry's first field and its generation), 'c' (compressed:
  // first = object stream number, second = index in it) or ' ' (a stream
  // entry of any other type, both values 0). A classic table passes its
  // type byte on unchanged, whatever it is.
  using EntryHandler =
      std::function<void(int32_t objectNumber, int64_t first, char type, int32_t second)>;
  // A trailer dictionary (for a cross-reference stream, its stream
  // dictionary) written out as PDF text.
  using TrailerHandler = std::function<void(const std::string& text)>;
  // offset >= 0: the section at offset is about to be read; negative: the
  // section at -offset failed and is withdrawn.
  using SectionHandler = std::function<void(int64_t offset)>;
  // At most count entries of a table or a stream follow (no more than their
  // bytes hold), so that their receiver can make room for them at once.
  using CountHandler = std::function<void(int64_t count)>;

  // source must outlive the reader; offsets are 0-based positions in it.
  explicit TPDFXRefReader(std::string_view source) : source_(source) {}
  TPDFXRefReader(const TPDFXRefReader&) = delete;
  TPDFXRefReader& operator=(const TPDFXRefReader&) = delete;

  // The offset written after the last "startxref" before the last "%%EOF":
  // the last positive number on the lines between them (comments cut). A
  // "startxref" after the last "%%EOF" (a file whose final "%%EOF" is
  // missing) is taken first when a positive number follows it within
  // kOpenStartXRefBytes. 0 when there is no "startxref" or no positive number.
  int64_t FindStartXRef() const;
  // Where the revision whose "startxref" FindStartXRef reads ends: just past
  // the "%%EOF" that closes it, or past the bytes read for its number when no
  // "%%EOF" follows it. -1 when there is no "startxref". Bytes after this end
  // belong to no revision the cross-reference chain describes.
  int64_t LastRevisionEnd() const;
  // Reads the section at offset and every section it links to. The offset
  // may point up to 10 bytes past the start of the keyword ("xref", or the
  // object header of a stream) or up to 26 bytes before it. True when the
  // whole chain was read; a link back to a section already read ends the
  // chain as read. What was reported before a failure stays reported.
  bool ReadSection(int64_t offset);
  // At most count bytes of the source from offset on; a negative offset
  // counts as 0, and nothing left gives empty bytes. A view of the source.
  std::string_view ReadBlock(int64_t offset, int64_t count) const;

  // Without an entry handler the entries are not read, only passed over.
  EntryHandler OnEntry;
  // Called for each entry of a table passed over unread, with the bytes it
  // took, so that a reader of a mapped file's sections alone can release
  // the pages it went through (a table of a million entries is 20 MB).
  std::function<void(std::size_t bytes)> OnEntryPassed;
  TrailerHandler OnTrailer;
  SectionHandler OnSection;
  CountHandler OnEntryCount;

 private:
  // Where a section that was read leads next.
  struct TSectionLinks {
    bool Read = false;
    std::optional<int64_t> XRefStm;
    std::optional<int64_t> Prev;
  };
  // A chain of sections joined by /Prev; it fails as a whole.
  struct TChain {
    std::vector<int64_t> Sections;
    std::optional<int64_t> Next;
    bool Failed = false;
  };
  enum class TSubsection { kRead, kEnd, kBroken };
  // The "startxref" FindStartXRef reads: the offset it names (0 for none)
  // and the end of its revision (-1 for none).
  struct TStartXRef {
    int64_t Offset = 0;
    int64_t RevisionEnd = -1;
  };

  TStartXRef LocateStartXRef() const;
  TStartXRef StartXRefBefore(size_t eof) const;
  TStartXRef OpenStartXRef(size_t eof) const;

  TSectionLinks ReadOneSection(int64_t offset);
  TSectionLinks ReadXRefTable(int64_t p);
  TSubsection ReadTableSubsection(int64_t& p);
  TSectionLinks ReadTableTrailer(int64_t p);
  TSectionLinks ReadXRefStream(int64_t p);
  void ReadStreamEntries(TPDFDictionary* dict, const std::string& window, int consumed,
                         int64_t windowStart);
  void ReportStreamEntries(const std::string& data, TPDFDictionary* dict, const int (&widths)[3],
                           int32_t size);
  void Report(int64_t objectNumber, int64_t first, char type, int64_t second);
  void Withdraw(const TChain& chain);

  std::string_view source_;
  // Sections already met during this reader's life, and those of them that
  // failed; a link to one of them ends its chain without reading it again.
  std::set<int64_t> seen_;
  std::set<int64_t> failed_;
};

}  // namespace ostrinel
