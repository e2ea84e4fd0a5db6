// A cheap look at the bytes of one indirect object as the file holds it,
// without parsing it into objects: where the object really begins and ends,
// and which objects it refers to. The writer copies unparsed objects through
// this, so that a copy costs a scan of the dictionary and a jump over the
// stream data rather than a parse.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace ostrinel {

// What ScanObjectText found in one object's text.
struct TPDFObjectScan {
  // The object's own bytes: from its first digit or "." (the start of
  // "n g obj") to just after "endobj" and the line end that follows it.
  // Bytes after "endobj" belong to no object of the table (an older version
  // of an object replaced by an incremental update, junk) and are left out.
  // When the end cannot be told, End is the end of the text.
  size_t Begin = 0;
  size_t End = 0;
  // End lies just after the object's own "endobj": the bytes from Begin to
  // End are the whole object. False when the text stops first (an extent cut
  // short) or another object's header "n g obj" comes before any "endobj".
  bool Whole = false;
  // The last byte before End is a line feed or a carriage return.
  bool EndsWithLineEnd = false;
  // The numbers of the header "n g obj" at Begin; both -1 when the text does
  // not start with such a header.
  int64_t HeaderNumber = -1;
  int64_t HeaderGeneration = -1;
  // Object numbers of the references "n g R" outside strings, comments and
  // stream data, in text order, repeats kept.
  std::vector<int32_t> References;
  // For each of References, the innermost dictionary or array that holds
  // it: the containers are counted from 1 in the order they open, 0 for a
  // reference that stands in no container.
  std::vector<uint32_t> Containers;
  // The NameBits of every name of the object (a stream's data not
  // included), or'ed together: a name whose bits are not all set here is not
  // in the object.
  uint64_t NameBits = 0;
  // Containers nest deeper than the object parser follows; the parsed object
  // then differs from what the scan saw.
  bool TooDeep = false;
  // Where the object's value begins, just after its header (0 without
  // one), and just after the first dictionary or array closed at the top
  // level, where a value that is a container ends (0 when none closed).
  size_t ValueBegin = 0;
  size_t ValueEnd = 0;
  // The first token after the header opens a dictionary, and no stream
  // data follows it.
  bool ValueIsDictionary = false;
};

// The bit that stands for name (its bytes as written after "/") when it is
// one of the few names the walks over a document look for. A name written
// with "#" escapes gives every bit, since it may spell any name once
// decoded; any other name gives none. So an object whose scan lacks the bit
// of a name does not hold it, and no scan rules out a name without a bit.
uint64_t NameBits(std::string_view name);
// NameBits gives no bit at or above this one except in "every bit": the scan
// index keeps the bits in 16.
constexpr size_t kTrackedNameLimit = 15;

// References of scan in the order a depth-first walk of the parsed object
// meets them: container by container in the order they open (a parent
// before its children), each container's references in text order. A scan
// whose Containers are in ascending order holds them so already, and needs
// no call.
std::vector<int32_t> ReferencesByContainer(const TPDFObjectScan& scan);

// Gives the value of the indirect object numbered objectNumber when it is an
// integer, else -1; used for a stream's indirect /Length.
using TPDFLengthLookup = std::function<int64_t(int32_t objectNumber)>;

// Scans text, the span of one indirect object in the file. A stream's data
// is skipped by its /Length (a direct integer, or an indirect one given by
// lookup) when "endstream" stands right after it, else up to the first
// "endstream". Never reads outside text; every loop ends at its end.
TPDFObjectScan ScanObjectText(std::string_view text, const TPDFLengthLookup& lookup);

// The integer value of an object text "n g obj <integer> endobj", or -1 when
// the text holds anything else; for an indirect /Length that is not parsed.
int64_t ScanIntegerObject(std::string_view text);

}  // namespace ostrinel
